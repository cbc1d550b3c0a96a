// The host's bypass switch (the VST3's "Bypass" parameter, the LV2's
// "Enabled" port), switched between blocks as a host does: the input comes
// out at unity while the echoes and the springs ring out, the loop runs on in
// time, no switch clicks, and ombrevane-render's --bypass sounds the same.

#include "HostAudio.h"
#include "HostState.h"
#include "HostTestNames.h"
#include "RenderTool.h"
#include "../support/TemporaryFolder.h"

#include <cmath>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;   // 10 ms, so the switches fall on block starts

int frames (double seconds)
{
    return (int) std::lround (seconds * sampleRate);
}

// Processes in blocks, with the host's bypass switch on for the blocks that
// start inside [from, to) seconds and off for the others.
void processSwitching (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, double from, double to)
{
    auto* bypass = plugin.getBypassParameter();
    ASSERT_NE (bypass, nullptr) << "the host offers no bypass switch";
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const bool bypassed = start >= frames (from) && start < frames (to);
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        juce::jmin (blockSize, audio.getNumSamples() - start));
        plugin.processBlock (block, midi);
        midi.clear();
    }
}

// Parameter values by ID, in their own units.
using Settings = std::map<juce::String, float>;

// A short delay with regeneration and a ringing tank.
const Settings echoes { { "delay", 0.25f }, { "feedback", 0.6f }, { "mix", 0.6f }, { "reverbMix", 0.5f } };

class HostBypassTest : public ::testing::TestWithParam<PluginKind>
{
protected:
    // A session holding these settings (the others at their defaults),
    // reopened and prepared: nothing has been played through it yet. The
    // settings go in as the plug-in's own state, so they mean the same in
    // both formats.
    std::unique_ptr<juce::AudioPluginInstance> preparedPlugin (const Settings& settings)
    {
        auto& loader = HostedPluginLoader::instance();
        auto plugin = loader.create (GetParam());

        if (plugin == nullptr)
            return {};

        const auto session = HostState::withSettings (GetParam(), *plugin, settings);
        plugin->setStateInformation (session.getData(), (int) session.getSize());

        if (! prepareHosted (*plugin, sampleRate, blockSize))
            return {};

        return plugin;
    }
};
} // namespace

// A burst, then silence: one run is never switched, the other is bypassed
// from 0.3 s to 1 s with music played into it once the switch has faded.
// While bypassed the second must be the first (the echoes and the tank
// ringing out as after the input stopped) plus the music at unity; after the
// switch back it must be the first exactly: the loop ran on in time and
// nothing of the music reached the tape or the tank. The renderer, told the
// same switch times, must give the same samples.
TEST_P (HostBypassTest, EchoesRingOutUnderTheInputAndTheLoopRunsOnInTime)
{
    const int length = frames (2.0);
    juce::AudioBuffer<float> quiet (2, length);
    quiet.clear();
    const auto burst = HostAudio::noise (2, frames (0.05), 0.7f, 3);
    auto music = HostAudio::noise (2, length, 0.4f, 9);

    for (int ch = 0; ch < 2; ++ch)
    {
        quiet.copyFrom (ch, 0, burst, ch, 0, burst.getNumSamples());
        music.clear (ch, 0, frames (0.33));
        music.clear (ch, frames (0.98), length - frames (0.98));
    }

    juce::AudioBuffer<float> withMusic;
    withMusic.makeCopyOf (quiet);

    for (int ch = 0; ch < 2; ++ch)
        withMusic.addFrom (ch, 0, music, ch, 0, length);

    const juce::AudioBuffer<float> input (withMusic);

    auto never = preparedPlugin (echoes);
    auto switched = preparedPlugin (echoes);
    ASSERT_NE (never, nullptr);
    ASSERT_NE (switched, nullptr);
    processSwitching (*never, quiet, 10.0, 10.0);
    processSwitching (*switched, withMusic, 0.3, 1.0);

    ASSERT_GT (quiet.getMagnitude (0, frames (0.35), frames (0.6)), 0.01f) << "nothing rings on to test";
    ASSERT_GT (quiet.getMagnitude (0, frames (1.0), frames (1.0)), 0.001f) << "nothing left after the bypass";

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (withMusic.getSample (ch, i), quiet.getSample (ch, i) + music.getSample (ch, i))
                << "channel " << ch << ", " << i / sampleRate << " s";

    juce::MemoryBlock hostState;
    switched->getStateInformation (hostState);
    TemporaryFolder work ("ombrevane-hosts-bypass");
    const auto rendered = RenderTool::render (input, sampleRate, HostState::pluginBlob (GetParam(), hostState), blockSize,
                                              juce::File (work.path().string()), { "--bypass", "0.3:1" });
    EXPECT_EQ (HostAudio::firstDifference (withMusic, rendered), -1) << "first frame where the renderer differs";
}

// A note through every switch, with the effect's output unlike the dry note
// (mix 1: the tape alone): no switch steps further between two samples than
// the music does on its own, the note or the effect's unswitched output.
TEST_P (HostBypassTest, SwitchesDoNotClick)
{
    const int length = frames (2.0);
    const auto note = HostAudio::harmonicNote (233.0, sampleRate, length, 0.5f);

    auto tapeAlone = echoes;
    tapeAlone["mix"] = 1.0f;
    auto never = preparedPlugin (tapeAlone);
    auto switched = preparedPlugin (tapeAlone);
    ASSERT_NE (never, nullptr);
    ASSERT_NE (switched, nullptr);

    auto unswitched = note, output = note;
    processSwitching (*never, unswitched, 10.0, 10.0);
    processSwitching (*switched, output, 0.52, 1.04);

    const float musicsOwn = juce::jmax (HostAudio::largestStep (note, 0, length), HostAudio::largestStep (unswitched, 0, length));

    for (const double at : { 0.52, 1.04 })
        EXPECT_LE (HostAudio::largestStep (output, frames (at - 0.03), frames (at + 0.03)), musicsOwn) << "switch at " << at << " s";
}

OMBREVANE_FOR_EACH_FORMAT (HostBypassTest);
