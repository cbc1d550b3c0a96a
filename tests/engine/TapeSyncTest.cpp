// Tape Sync in the engine: with a note value the echo is heard that note
// apart at the tempo, whatever the tape speed; tempo and note changes glide;
// a note longer than the tape is held at the tape's length; "Free" ignores
// the tempo. Every delay here is measured from the engine's output.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The index of a Tape Sync choice by its text.
float syncChoice (const char* text)
{
    for (int i = 0; i < TapeSync::numChoices; ++i)
        if (juce::String (TapeSync::choices[i].text) == text)
            return (float) i;

    ADD_FAILURE() << "no Tape Sync choice " << text;
    return 0.0f;
}

// Where an impulse sent at frame 0 comes back, in seconds: the centre of the
// echo, which linear interpolation shares between two neighbouring frames.
double heardDelay (EngineTestRig& rig, double longestSeconds)
{
    auto buffer = EngineTestRig::impulse ((int) (longestSeconds * rig.sampleRate) + 8, 1.0f);
    rig.process (buffer);

    double weight = 0.0, moment = 0.0;

    for (int i = 1; i < buffer.getNumSamples(); ++i)
    {
        const double value = std::abs ((double) buffer.getSample (0, i));
        weight += value;
        moment += value * i;
    }

    return weight > 0.0 ? moment / weight / rig.sampleRate : -1.0;
}

struct SyncCase
{
    double tempo;
    const char* note;
    float tapeSpeed;
    double heardSeconds;
};

void PrintTo (const SyncCase& c, std::ostream* os)
{
    *os << c.tempo << " BPM, " << c.note << ", " << c.tapeSpeed << " ips";
}

class TapeSyncTiming : public ::testing::TestWithParam<SyncCase>
{
};
} // namespace

TEST_P (TapeSyncTiming, TheEchoIsHeardTheNoteApartWhateverTheTapeSpeed)
{
    const auto c = GetParam();
    EngineTestRig rig (44100.0, 512);
    rig.set (EngineTestRig::plainTape()).set ({ { "mix", 1.0f }, { "delay", 7.0f }, { "tapeSpeed", c.tapeSpeed } });
    rig.set ("delaySync", syncChoice (c.note));
    rig.parameters.tempo = c.tempo;
    rig.prepare();

    // Within a twentieth of a sample: the tape's delay is a single-precision
    // number of seconds, a few tenths of a microsecond apart at 8 s.
    EXPECT_NEAR (heardDelay (rig, c.heardSeconds + 0.1), c.heardSeconds, 0.05 / rig.sampleRate);
    EXPECT_EQ (rig.parameters.delay, 7.0f) << "the free delay is left as it was";
}

INSTANTIATE_TEST_SUITE_P (
    TempoNoteAndSpeed, TapeSyncTiming,
    ::testing::Values (SyncCase { 120.0, "1/4", 7.5f, 0.5 },        SyncCase { 120.0, "1/4", 3.75f, 0.5 },
                       SyncCase { 120.0, "1/4", 15.0f, 0.5 },       SyncCase { 100.0, "1/8 D", 7.5f, 0.45 },
                       SyncCase { 100.0, "1/8 D", 3.75f, 0.45 },    SyncCase { 100.0, "1/8 D", 15.0f, 0.45 },
                       SyncCase { 90.0, "1/4 T", 7.5f, 4.0 / 9.0 }, SyncCase { 90.0, "1/4 T", 3.75f, 4.0 / 9.0 },
                       SyncCase { 90.0, "1/4 T", 15.0f, 4.0 / 9.0 }, SyncCase { 140.0, "1/32", 11.0f, 60.0 / 140.0 / 8.0 },
                       SyncCase { 60.0, "2/1", 5.0f, 8.0 }));

// Following the song's tempo is a tape-speed change like any other: the
// playback head glides to the new delay over the usual 80 ms, and back to
// the free delay when the sync is switched off. Read from a recorded ramp:
// the output at frame n is the input at frame n - delay(n).
TEST (TapeSyncGlide, ATempoChangeAndSwitchingToFreeGlideOverEightyMilliseconds)
{
    constexpr double rate = 44100.0;
    constexpr int block = 441;
    constexpr double slope = 1.0e-6;   // input per frame, small enough to pass the saturator unbent
    EngineTestRig rig (rate, block);
    rig.set (EngineTestRig::plainTape()).set ({ { "mix", 1.0f }, { "delay", 0.3f }, { "delaySync", syncChoice ("1/4") } });
    rig.prepare();

    const int frames = (int) (2.0 * rate);
    juce::AudioBuffer<float> buffer (1, frames);

    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, (float) (i * slope));

    const int tempoChange = 60 * block;     // 0.6 s: after the first echo has arrived
    const int syncOff = 120 * block;        // 1.2 s

    for (int start = 0; start < frames; start += block)
    {
        rig.parameters.tempo = start < tempoChange ? 120.0 : 100.0;
        rig.parameters.delaySync = start < syncOff ? (int) syncChoice ("1/4") : TapeSync::freeIndex;
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 1, start, block);
        rig.process (view);
    }

    // The record path writes tanh(x) / tanh(1); undo it to read the input back.
    const auto delayAt = [&] (int n)
    {
        const double recorded = std::atanh ((double) buffer.getSample (0, n) * std::tanh (1.0)) / slope;
        return ((double) n - recorded) / rate;
    };
    const int ramp = (int) (0.08 * rate);

    EXPECT_NEAR (delayAt (tempoChange - 1), 0.5, 1.0e-4);
    EXPECT_NEAR (delayAt (tempoChange + ramp / 2), 0.55, 1.0e-4) << "halfway through the glide";
    EXPECT_NEAR (delayAt (tempoChange + ramp + 1), 0.6, 1.0e-4);
    EXPECT_NEAR (delayAt (syncOff - 1), 0.6, 1.0e-4);
    EXPECT_NEAR (delayAt (syncOff + ramp / 2), 0.45, 2.0e-4);
    EXPECT_NEAR (delayAt (syncOff + ramp + 1), 0.3, 1.0e-4) << "back to the free delay";

    for (int n = (int) (0.5 * rate) + 1; n < frames; ++n)
        ASSERT_LT (std::abs (delayAt (n) - delayAt (n - 1)), 5.0 / rate) << "the delay jumped at frame " << n;
}

// 8/1 at 10 BPM asks for 192 s; the tape holds 120 s (at any speed, since
// the heard delay is what fills it). The echo comes back at the tape's
// length, never wrapped round to an earlier time. At 1 kHz to keep it small.
TEST (TapeSyncLimits, ANoteLongerThanTheTapeIsHeldAtTheTapesLength)
{
    EngineTestRig rig (1000.0, 1000);
    rig.set (EngineTestRig::plainTape()).set ({ { "mix", 1.0f }, { "delaySync", syncChoice ("8/1") } });
    rig.parameters.tempo = 10.0;
    rig.prepare();

    const int tapeLength = rig.engine.getDelayBuffer().getNumSamples();
    auto buffer = EngineTestRig::impulse (tapeLength + 1000, 1.0f, 1);
    rig.process (buffer);

    const int lastReadable = tapeLength - 3;
    for (int i = 1; i < buffer.getNumSamples(); ++i)
    {
        if (i != lastReadable)
        {
            ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "frame " << i;
        }
    }

    EXPECT_FLOAT_EQ (buffer.getSample (0, lastReadable), 1.0f);
}

// "Free" plays the delay parameter and never looks at the tempo.
TEST (TapeSyncFree, TheTempoChangesNothing)
{
    const auto render = [] (double tempo)
    {
        EngineTestRig rig (48000.0, 256);
        rig.set ({ { "delay", 0.2f }, { "feedback", 0.6f } });
        rig.parameters.tempo = tempo;
        rig.prepare();
        auto buffer = EngineTestRig::noise (48000, 0.5f);
        rig.process (buffer);
        return buffer;
    };

    const auto at120 = render (120.0);
    const auto at77 = render (77.0);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < at120.getNumSamples(); ++i)
            ASSERT_EQ (at120.getSample (ch, i), at77.getSample (ch, i)) << "channel " << ch << " frame " << i;
}
