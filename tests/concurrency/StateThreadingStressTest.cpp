// Every thread that touches the processor's state at once: the audio thread
// processing, a host automating parameters from a second thread, a host
// saving and restoring sessions from a third, and the open panel on the
// message thread ticking, painting, reading and writing its properties,
// stepping to patches and saving one. Run under ThreadSanitizer
// (scripts/test-sanitizers.sh) it proves the state free of data races; in
// any build it proves nothing deadlocks and the state stays whole.

#include "plugin/LoopwrightAudioProcessor.h"
#include "state/StateKeys.h"
#include "tests/support/TemporaryHome.h"
#include "tools/snapshot/OffscreenDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

// JUCE's own step of the message loop; the project builds without modal
// loops, so MessageManager::runDispatchLoopUntil is not there.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using Clock = std::chrono::steady_clock;

// Handles every message waiting on the message thread: timers (the panel's
// tick, the parameter tree's flushing) and the controls' updates.
void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

constexpr auto runTime = std::chrono::milliseconds (1500);

// Runs `step` on a thread of its own until `stop` is set, counting the rounds.
class Worker
{
public:
    template <typename Step>
    Worker (std::atomic<bool>& stop, Step step)
        : thread ([this, &stop, step]() mutable {
              while (! stop.load())
              {
                  step();
                  rounds.fetch_add (1);
              }
          })
    {
    }

    ~Worker() { thread.join(); }

    int roundsDone() const { return rounds.load(); }

private:
    std::atomic<int> rounds { 0 };
    std::thread thread;
};

juce::MemoryBlock sessionWith (LoopwrightAudioProcessor& source, const juce::String& patchName, double reelOffset)
{
    source.setPanelProperty (StateKeys::presetName, patchName);
    source.setPanelProperty (StateKeys::leftReelOffset, reelOffset);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    return blob;
}

void processNoise (LoopwrightAudioProcessor& processor, juce::Random& random)
{
    juce::AudioBuffer<float> block (2, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

void automateOneParameter (LoopwrightAudioProcessor& processor, juce::Random& random)
{
    const auto& all = processor.getParameters();
    auto* parameter = all[random.nextInt (all.size())];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (random.nextFloat());
    parameter->endChangeGesture();
}

class StateThreadingStressTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OffscreenDisplay::detachFromAnyDisplay(); }

    TemporaryHome home;   // the panel writes the patch folder under HOME
    LoopwrightAudioProcessor processor;
};
} // namespace

TEST_F (StateThreadingStressTest, AudioAutomationRestoresAndThePanelRunTogether)
{
    juce::MemoryBlock sessionA, sessionB;
    {
        LoopwrightAudioProcessor source;
        sessionA = sessionWith (source, "Session A", -30.0);
        sessionB = sessionWith (source, "Session B", 45.0);
    }

    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    const auto patches = processor.getPresetFiles();
    ASSERT_FALSE (patches.isEmpty());

    std::atomic<bool> stop { false };
    int panelRounds = 0;

    {
        Worker audio (stop, [&, random = juce::Random (1)]() mutable { processNoise (processor, random); });
        Worker automation (stop, [&, random = juce::Random (2)]() mutable { automateOneParameter (processor, random); });
        Worker host (stop, [&, round = 0]() mutable {
            const auto& session = (++round % 2 == 0) ? sessionA : sessionB;
            processor.setStateInformation (session.getData(), (int) session.getSize());
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
        });

        // The message thread: the panel's timer and the attachments' updates
        // run from the dispatch loop; around them, what the patch bar and the
        // deck gestures do.
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        const auto end = Clock::now() + runTime;

        while (Clock::now() < end)
        {
            dispatchPendingMessages();
            static_cast<juce::Timer&> (dynamic_cast<juce::Timer&> (*editor)).timerCallback();

            const auto name = processor.getCurrentPresetName();
            EXPECT_FALSE (name.isEmpty());

            const double offset = processor.getPanelProperty (StateKeys::leftReelOffset, 0.0);
            processor.setPanelProperty (StateKeys::rightReelOffset, -offset);
            processor.loadPresetFile (patches[panelRounds % patches.size()]);

            if (panelRounds % 50 == 0)
            {
                juce::Graphics g (picture);
                editor->paintEntireComponent (g, false);
                processor.savePresetNamed ("Stress Test");
            }

            ++panelRounds;
        }

        stop = true;

        EXPECT_GT (audio.roundsDone(), 0);
        EXPECT_GT (automation.roundsDone(), 0);
        EXPECT_GT (host.roundsDone(), 0);
    }

    EXPECT_GT (panelRounds, 0);
    editor.reset();

    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    EXPECT_GT (saved.getSize(), 100u);
}
