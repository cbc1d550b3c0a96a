// The engine as it runs, in batches of frames, against the same engine run
// one frame at a time: five seconds of noise and of impulses through a table
// of settings, equal to rounding in the first second and finite and bounded
// after it (a sustaining loop amplifies any rounding difference on every
// trip). And the rule that decides how long a batch may be.

#include "EngineTestRig.h"
#include "engine/RunLength.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Settings = std::vector<EngineTestRig::Setting>;

// A live deck value (brake or pluck) over time in seconds.
using DeckCurve = float (*) (double seconds);

float atRest (double) { return 0.0f; }

struct Scenario
{
    const char* name;
    double sampleRate;
    int channels;
    int blockSize;
    Settings settings;
    Settings laterSettings;   // from two seconds on
    DeckCurve brake = atRest;
    DeckCurve pluck = atRest;
};

void PrintTo (const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

enum class Signal { noise, impulses };

juce::AudioBuffer<float> makeSignal (Signal signal, int frames, int channels, double sampleRate)
{
    if (signal == Signal::noise)
        return EngineTestRig::noise (frames, 0.5f, channels, 3);

    // A full-scale click every 0.37 s, alternating in sign.
    juce::AudioBuffer<float> buffer (channels, frames);
    buffer.clear();
    const int spacing = (int) (0.37 * sampleRate);

    for (int at = 0, n = 0; at < frames; at += spacing, ++n)
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, at, n % 2 == 0 ? 1.0f : -1.0f);

    return buffer;
}

// Runs `input` through a fresh engine block by block, in batches or one
// frame at a time, with the scenario's settings and deck curves.
juce::AudioBuffer<float> render (const Scenario& s, const juce::AudioBuffer<float>& input, bool frameByFrame)
{
    EngineTestRig rig (s.sampleRate, s.blockSize);
    rig.set (s.settings).prepare();

    auto output = input;
    const int laterFrom = (int) (2.0 * s.sampleRate);

    for (int start = 0; start < output.getNumSamples(); start += s.blockSize)
    {
        const int count = std::min (s.blockSize, output.getNumSamples() - start);

        if (start <= laterFrom && laterFrom < start + count)
            rig.set (s.laterSettings);

        const double seconds = start / s.sampleRate;
        rig.deck = { s.brake (seconds), s.pluck (seconds) };

        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, count);

        if (frameByFrame)
            rig.engine.processFrameByFrame (block, rig.parameters, rig.deck);
        else
            rig.engine.process (block, rig.parameters, rig.deck);
    }

    return output;
}

class BatchedEngine : public ::testing::TestWithParam<Scenario> {};
} // namespace

TEST_P (BatchedEngine, SoundsAsFrameByFrame)
{
    const auto& s = GetParam();
    const int frames = (int) (5.0 * s.sampleRate);
    const int firstSecond = (int) s.sampleRate;

    for (const auto signal : { Signal::noise, Signal::impulses })
    {
        const auto input = makeSignal (signal, frames, s.channels, s.sampleRate);
        const auto batched = render (s, input, false);
        const auto oneByOne = render (s, input, true);
        const char* signalName = signal == Signal::noise ? "noise" : "impulses";

        for (int ch = 0; ch < s.channels; ++ch)
        {
            for (int i = 0; i < frames; ++i)
            {
                const float b = batched.getSample (ch, i);
                const float f = oneByOne.getSample (ch, i);

                if (i < firstSecond)
                {
                    ASSERT_NEAR (b, f, 1.0e-5f) << signalName << ", channel " << ch << ", frame " << i;
                }

                // Tape mix plus at most twice (+6 dB) the tank's output.
                ASSERT_TRUE (std::isfinite (b) && std::abs (b) < 8.0f) << signalName << ", frame " << i << ": " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Scenarios, BatchedEngine,
    ::testing::Values (
        Scenario { "defaults", 48000.0, 2, 512, {}, {} },
        Scenario { "delay glides at 2 s, short delay", 44100.0, 2, 256, { { "delay", 0.3f }, { "feedback", 0.8f } },
                   { { "delay", 0.05f } } },
        Scenario { "brake pressed over a second, released at 3 s", 48000.0, 2, 480, { { "delay", 0.2f }, { "feedback", 0.7f } }, {},
                   [] (double time) { return time < 3.0 ? (float) juce::jlimit (0.0, 1.0, time - 1.0) : 0.0f; } },
        Scenario { "pluck held from 0.5 s, released at 2.5 s", 48000.0, 2, 512, { { "delay", 0.08f }, { "flutter", 0.8f } }, {},
                   atRest, [] (double time) { return time >= 0.5 && time < 2.5 ? -1.0f : 0.0f; } },
        Scenario { "very short delays, plucked to the record head", 48000.0, 2, 333,
                   { { "delay", 0.01f }, { "tapeSpeed", 15.0f }, { "wow", 20.0f }, { "rate", 2.0f }, { "feedback", 0.9f } }, {},
                   atRest, [] (double time) { return time >= 1.0 ? -1.0f : 0.0f; } },
        Scenario { "short tank at 22.05 kHz", 22050.0, 2, 128,
                   { { "reverbRange", 0.0f }, { "reverbSize", 0.0f }, { "reverbPreDelay", 0.0f }, { "reverbMix", 0.7f },
                     { "reverbDamping", 0.0f }, { "reverbInput", 1.0f } },
                   { { "reverbPreDelay", 250.0f } } },
        Scenario { "8 kHz, spring lines shorter than a window", 8000.0, 2, 512,
                   { { "reverbRange", 0.0f }, { "reverbSize", 0.0f }, { "reverbPreDelay", 0.0f }, { "reverbMix", 0.7f },
                     { "delay", 0.02f }, { "tapeSpeed", 15.0f } },
                   {} },
        Scenario { "mono", 44100.0, 1, 64, { { "delay", 0.4f }, { "reverbMix", 0.5f } }, { { "lfoTarget", 0.0f } } },
        Scenario { "hold from 2 s", 48000.0, 2, 1024, { { "delay", 0.5f }, { "feedback", 0.9f } }, { { "hold", 1.0f } } },
        Scenario { "drive 1, feedback 0.985", 96000.0, 2, 512, { { "drive", 1.0f }, { "feedback", 0.985f }, { "delay", 0.15f } },
                   {} },
        // The "HQ" drive quality: oversampled saturators with filter lines
        // of their own, and reads closer to the writes.
        Scenario { "HQ, drive 1, feedback 0.9", 48000.0, 2, 512,
                   { { "driveQuality", 1.0f }, { "drive", 1.0f }, { "feedback", 0.9f }, { "delay", 0.15f }, { "reverbMix", 0.5f } }, {} },
        Scenario { "HQ, very short delays, plucked to the record head", 48000.0, 2, 333,
                   { { "driveQuality", 1.0f }, { "delay", 0.01f }, { "tapeSpeed", 15.0f }, { "wow", 20.0f }, { "rate", 2.0f },
                     { "feedback", 0.9f } }, {},
                   atRest, [] (double time) { return time >= 1.0 ? -1.0f : 0.0f; } },
        Scenario { "HQ at 8 kHz, spring lines shorter than a window", 8000.0, 2, 512,
                   { { "driveQuality", 1.0f }, { "reverbRange", 0.0f }, { "reverbSize", 0.0f }, { "reverbPreDelay", 0.0f },
                     { "reverbMix", 0.7f }, { "delay", 0.02f }, { "tapeSpeed", 15.0f } }, {} },
        Scenario { "HQ mono, switched off at 2 s", 44100.0, 1, 64, { { "driveQuality", 1.0f }, { "delay", 0.4f }, { "reverbMix", 0.5f } },
                   { { "driveQuality", 0.0f } } },
        Scenario { "HQ switched on at 2 s", 48000.0, 2, 256, { { "delay", 0.3f }, { "feedback", 0.8f }, { "drive", 0.7f } },
                   { { "driveQuality", 1.0f } } }));

TEST (RunLength, BatchIsNoLongerThanTheShortestDelayTheShorterLineAndThePreDelayRing)
{
    SpringStage::BlockSettings spring;
    spring.lengthA = 2000;
    spring.lengthB = 3000;

    struct Case
    {
        double shortestDelay;
        int frames;
        int lengthA;
        int preDelayRing;
        int expected;
    };

    const Case cases[] = {
        { 5000.0, 128, 2000, 12001, 128 },   // nothing in the way: the whole window
        { 100.7, 128, 2000, 12001, 98 },     // every read of the batch before its first write
        { 100.0, 128, 2000, 12001, 98 },
        { 9.5, 128, 2000, 12001, 0 },        // too short to be worth a batch
        { 10.0, 128, 2000, 12001, 8 },
        { 1.0, 128, 2000, 12001, 0 },        // the playback head on the record head
        { 5000.0, 128, 60, 12001, 60 },      // the shorter spring line
        { 5000.0, 128, 2000, 100, 100 },     // the pre-delay ring
        { 5000.0, 37, 2000, 12001, 37 },     // the end of a block
    };

    for (const auto& c : cases)
    {
        spring.lengthA = c.lengthA;
        EXPECT_EQ (RunLength::batchable (c.shortestDelay, c.frames, spring, c.preDelayRing), c.expected)
            << c.shortestDelay << " samples, " << c.frames << " frames, line " << c.lengthA;
    }
}
