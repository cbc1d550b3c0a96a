// Lifecycle, buses, meters and real-time safety of the processor shell.

#include "plugin/LoopwrightAudioProcessor.h"
#include "../support/AddressSpaceLimit.h"
#include "../support/AllocationGuard.h"
#include "../support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace ProcessorTestUtils;

namespace
{
juce::AudioBuffer<float> makeNoise (int channels, int samples, int seed = 1)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

bool buffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

} // namespace

TEST (ProcessorShellTest, UnpreparedOrReleasedProcessorPassesAudioThrough)
{
    LoopwrightAudioProcessor processor;
    juce::MidiBuffer midi;
    const auto input = makeNoise (2, 256);

    auto buffer = input;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (buffersEqual (buffer, input));
    buffer = input;
    processor.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (buffersEqual (buffer, input));
    processor.reset();
    EXPECT_EQ (processor.inputLevel.load(), 0.0f);
    EXPECT_EQ (processor.outputLevel.load(), 0.0f);

    processor.prepareToPlay (44100.0, 256);
    processor.releaseResources();
    EXPECT_FALSE (processor.isPrepared());

    buffer = input;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (buffersEqual (buffer, input));
    EXPECT_EQ (processor.inputLevel.load(), 0.0f);

    processor.prepareToPlay (44100.0, 256);
    buffer = input;
    processor.processBlock (buffer, midi);
    EXPECT_GT (processor.inputLevel.load(), 0.9f);
}

// The host's bypass switch from the first block: the input comes out
// untouched (nothing is on the tape yet) and both meters show it.
TEST (ProcessorShellTest, BypassedBlocksPlayTheInputAndMeterIt)
{
    LoopwrightAudioProcessor processor;
    setParameter (processor, "delay", 0.01f);
    processor.prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    const auto input = makeNoise (2, 256);

    auto buffer = input;
    processor.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (buffersEqual (buffer, input));
    EXPECT_EQ (processor.inputLevel.load(), input.getMagnitude (0, 256));
    EXPECT_EQ (processor.outputLevel.load(), input.getMagnitude (0, 256));
}

TEST (ProcessorShellTest, ZeroChannelBlockIsIgnored)
{
    LoopwrightAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    juce::AudioBuffer<float> empty (0, 128);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.inputLevel.load(), 0.0f);
}

// A repeated prepare with the same settings and a host's reset both start
// from silence: nothing of what was played is left on the tape or in the
// tank, the meters are at rest and the panel's brake and pluck let go.
TEST (ProcessorShellTest, PrepareAndResetStartFromSilenceWithMetersAndDeckValuesAtRest)
{
    const struct { const char* what; std::function<void (LoopwrightAudioProcessor&)> restart; } cases[] = {
        { "prepare again", [] (LoopwrightAudioProcessor& p) { p.prepareToPlay (48000.0, 512); } },
        { "reset", [] (LoopwrightAudioProcessor& p) { p.reset(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoopwrightAudioProcessor processor;
        setParameter (processor, "delay", 0.05f);
        processor.prepareToPlay (48000.0, 512);

        auto loud = makeNoise (2, 4096);
        processInBlocks (processor, loud, 512);
        processor.tapeBrakeAmount = 0.7f;
        processor.tapePluckTarget = -0.4f;
        ASSERT_GT (processor.inputLevel.load(), 0.0f);
        ASSERT_GT (processor.outputLevel.load(), 0.0f);

        c.restart (processor);
        EXPECT_EQ (processor.inputLevel.load(), 0.0f);
        EXPECT_EQ (processor.outputLevel.load(), 0.0f);
        EXPECT_EQ (processor.tapeBrakeAmount.load(), 0.0f);
        EXPECT_EQ (processor.tapePluckTarget.load(), 0.0f);

        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        processInBlocks (processor, silence, 512);
        EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);
    }
}

TEST (ProcessorShellTest, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in; Set out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    LoopwrightAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorShellTest, MetersHoldPeaksAndReleaseIndependentlyOfBlockSize)
{
    constexpr double sampleRate = 48000.0;
    const int releaseSamples = juce::roundToInt (0.32 * sampleRate);

    // Host blocks as announced, and longer than announced (processed in
    // chunks, but metered as one block).
    const struct { int announced; int blockSize; } cases[] = { { 32, 32 }, { 480, 480 }, { 512, 512 }, { 1000, 1000 },
                                                               { 128, 1000 }, { 100, 15360 } };

    for (const auto [announced, blockSize] : cases)
    {
        SCOPED_TRACE (testing::Message() << blockSize << " frames, " << announced << " announced");
        LoopwrightAudioProcessor processor;
        setParameter (processor, "mix", 0.0f);
        setParameter (processor, "reverbEnabled", 0.0f);
        processor.prepareToPlay (sampleRate, announced);

        juce::AudioBuffer<float> impulse (2, blockSize);
        impulse.clear();
        impulse.setSample (0, blockSize / 2, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (impulse, midi);
        EXPECT_EQ (processor.inputLevel.load(), 1.0f);

        // With the dry path only, what goes in comes out.
        EXPECT_EQ (processor.outputLevel.load(), 1.0f);

        juce::AudioBuffer<float> silence (2, releaseSamples);
        silence.clear();
        processInBlocks (processor, silence, blockSize);

        // After 0.32 s of audio the meter has fallen by a factor e, whatever
        // the block size.
        EXPECT_NEAR (processor.inputLevel.load(), std::exp (-1.0), 1e-4);
        EXPECT_EQ (processor.outputLevel.load() > 0.0f, true);
    }
}

namespace
{
// A host's play head that reports what the test tells it to.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void reportTempo (std::optional<double> bpm)
    {
        position.emplace();
        position->setBpm (bpm.has_value() ? juce::Optional<double> (*bpm) : juce::nullopt);
    }

    void reportNothing() { position = juce::nullopt; }

private:
    juce::Optional<PositionInfo> position;
};
} // namespace

// The tempo of Tape Sync: 120 until anything says otherwise; the host's play
// head wins at every block that reports a usable tempo; blocks without one,
// and tempos that are 0 or not finite, keep the last.
TEST (ProcessorShellTest, TheTempoFollowsTheHostsPlayHeadAndKeepsTheLastKnown)
{
    LoopwrightAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    ScriptedPlayHead playHead;
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    EXPECT_EQ (processor.getTempo(), 120.0);

    for (const double bad : { 0.0, -90.0, nan, infinity })
        processor.setTempo (bad);
    EXPECT_EQ (processor.getTempo(), 120.0);

    processor.setTempo (93.5);
    EXPECT_EQ (processor.getTempo(), 93.5) << "the tempo of a program without a host";

    struct Step { const char* host; std::optional<std::optional<double>> report; double expected; };
    const Step steps[] = {
        { "reports 100 BPM", std::optional<double> (100.0), 100.0 },
        { "reports a position without a tempo", std::optional<double>(), 100.0 },
        { "reports no position", std::nullopt, 100.0 },
        { "reports 0 BPM", std::optional<double> (0.0), 100.0 },
        { "reports NaN BPM", std::optional<double> (nan), 100.0 },
        { "reports 133 BPM", std::optional<double> (133.0), 133.0 },
    };

    processor.setPlayHead (&playHead);

    for (const auto& step : steps)
    {
        if (step.report.has_value())
            playHead.reportTempo (*step.report);
        else
            playHead.reportNothing();

        block.clear();
        processor.processBlock (block, midi);
        EXPECT_EQ (processor.getTempo(), step.expected) << "after a block whose host " << step.host;
    }

    processor.setPlayHead (nullptr);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.getTempo(), 133.0) << "a host that takes its play head away";
}

// Playing, bypassed (settled and fading) or not, and the host's reset.
TEST (ProcessorShellTest, ProcessBlockNeverTouchesTheHeap)
{
    LoopwrightAudioProcessor processor;
    ProcessorTestUtils::setParameter (processor, "delaySync", 9.0f);   // "1/4"
    ScriptedPlayHead playHead;
    playHead.reportTempo (100.0);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);
    auto audio = makeNoise (2, 512 * 8);
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> block (2, 512);
    AllocationGuard guard;

    for (int i = 0; i < 8; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, audio, ch, i * 512, 512);

        if (i >= 3 && i < 6)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    }

    processor.reset();

    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}

TEST (ProcessorShellTest, LongerBlocksThanAnnouncedAreProcessedInChunksWithoutAllocating)
{
    constexpr int announced = 128;
    const auto input = makeNoise (2, announced * 3 + 17, 7);

    LoopwrightAudioProcessor chunked;
    chunked.prepareToPlay (44100.0, announced);
    auto longBlock = input;
    juce::MidiBuffer midi;
    {
        AllocationGuard guard;
        chunked.processBlock (longBlock, midi);
        EXPECT_EQ (guard.allocations(), 0u);
    }

    LoopwrightAudioProcessor reference;
    reference.prepareToPlay (44100.0, announced);
    auto shortBlocks = input;
    processInBlocks (reference, shortBlocks, announced);

    EXPECT_TRUE (buffersEqual (longBlock, shortBlocks));

    // The meters saw one block: its peak, not a peak decayed by later chunks.
    EXPECT_EQ (chunked.inputLevel.load(), input.getMagnitude (0, input.getNumSamples()));
    EXPECT_EQ (chunked.outputLevel.load(), longBlock.getMagnitude (0, longBlock.getNumSamples()));
}

namespace
{
// What a processor left unprepared must do: pass a block through untouched,
// meters silent, holding no buffer.
void expectPassingAudioThrough (LoopwrightAudioProcessor& processor)
{
    EXPECT_FALSE (processor.isPrepared());

    const auto input = makeNoise (2, 256);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (buffersEqual (buffer, input));
    EXPECT_EQ (processor.inputLevel.load(), 0.0f);
}
} // namespace

TEST (ProcessorShellTest, FailedPrepareLeavesTheProcessorPassingAudioThrough)
{
    LoopwrightAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    {
        // A 96 kHz tape needs about 92 MB more than the 48 kHz one. The
        // failure stays inside the processor: a host calling prepareToPlay
        // gets no exception.
        AddressSpaceLimit limit (16 * 1024 * 1024);
        EXPECT_NO_THROW (processor.prepareToPlay (96000.0, 256));
    }

    expectPassingAudioThrough (processor);

    processor.prepareToPlay (96000.0, 256);
    EXPECT_TRUE (processor.isPrepared());
}

TEST (ProcessorShellTest, RatesTheTapeCannotBeBuiltForPrepareNothing)
{
    // Each would have overflowed a buffer size, allocated gigabytes or
    // divided by zero. Refused from a prepared processor too, which lets go
    // of its buffers.
    const double refused[] = { 0.0, -48000.0, 1.0, 999.0, 768001.0, 10.0e6, 20.0e6, 1.0e300,
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const double rate : refused)
    {
        SCOPED_TRACE (rate);
        LoopwrightAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);
        processor.prepareToPlay (rate, 256);
        expectPassingAudioThrough (processor);
    }
}

TEST (ProcessorShellTest, TheLowestAndHighestRatesPlay)
{
    for (const double rate : { 1000.0, 768000.0 })
    {
        SCOPED_TRACE (rate);
        LoopwrightAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        ASSERT_TRUE (processor.isPrepared());

        auto audio = makeNoise (2, 4096);
        processInBlocks (processor, audio, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i)));

        EXPECT_GT (processor.outputLevel.load(), 0.0f);
    }
}

TEST (ProcessorShellTest, ParameterValuesThatAreNotFinitePlayAsTheirDefaults)
{
    // A host can hand any parameter a NaN; the engine must play it as the
    // parameter's default, from the first block on (prepareToPlay reads the
    // delay too), so the output is exactly that of an untouched processor.
    // (A choice never holds one: the framework turns it into the first
    // choice.)
    const auto input = makeNoise (2, 4096, 7);
    juce::AudioBuffer<float> expected = input;
    {
        LoopwrightAudioProcessor reference;
        reference.prepareToPlay (48000.0, 512);
        processInBlocks (reference, expected, 512);
    }

    const LoopwrightAudioProcessor defaults;

    for (auto* parameter : defaults.getParameters())
    {
        if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            continue;

        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        SCOPED_TRACE (id);

        LoopwrightAudioProcessor processor;
        processor.parameters.getParameter (id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE (std::isnan (parameterValue (processor, id)));
        processor.prepareToPlay (48000.0, 512);

        auto output = input;
        processInBlocks (processor, output, 512);
        EXPECT_TRUE (buffersEqual (output, expected));
    }
}
