// Bypass with trails: the input at unity while the tape and the tank ring out
// what they hold, the loop running on in time, and switches that crossfade
// instead of clicking.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;

int frames (double seconds)
{
    return (int) std::lround (seconds * rate);
}

// Bypassed for block starts inside [from, to), in seconds.
std::function<bool (int64_t)> bypassedBetween (double from, double to)
{
    return [a = frames (from), b = frames (to)] (int64_t frame) { return frame >= a && frame < b; };
}

// A held note with its first three harmonics, as an instrument plays one.
juce::AudioBuffer<float> note (int channels, int length, double frequency, float amplitude)
{
    juce::AudioBuffer<float> audio (channels, length);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * i / rate;
            const double harmonics = std::sin (phase) + std::sin (2.0 * phase) / 2.0 + std::sin (3.0 * phase) / 3.0;
            audio.setSample (ch, i, amplitude * (float) (harmonics / 1.5));
        }

    return audio;
}

struct TrailsCase
{
    const char* what;
    std::vector<EngineTestRig::Setting> settings;
    std::vector<EngineTestRig::Setting> afterBurst;   // set once the burst is on the tape
    int channels;
};

void PrintTo (const TrailsCase& c, std::ostream* os)
{
    *os << c.what;
}

class BypassTrails : public ::testing::TestWithParam<TrailsCase> {};
} // namespace

// Two runs from the same start: a burst, then silence. One is bypassed from
// 0.3 s to 1 s and has music played into it once the switch has faded; the
// other is never bypassed. While bypassed, the first must sound exactly like
// the second (the echoes and the tank ringing out as after the input stopped)
// plus the music at unity. After the switch back it must sound exactly like
// the second: the loop ran on in time, and the music played during the
// bypass never reached the tape or the tank.
TEST_P (BypassTrails, RingOutUnderTheInputAndTheLoopRunsOnInTime)
{
    const auto c = GetParam();
    const int length = frames (2.0);
    const int burstPart = frames (0.2);

    juce::AudioBuffer<float> quiet (c.channels, length);
    quiet.clear();
    auto burst = EngineTestRig::noise (frames (0.05), 0.7f, c.channels, 3);
    auto music = EngineTestRig::noise (length, 0.4f, c.channels, 9);

    for (int ch = 0; ch < c.channels; ++ch)
    {
        quiet.copyFrom (ch, 0, burst, ch, 0, burst.getNumSamples());
        music.clear (ch, 0, frames (0.33));
        music.clear (ch, frames (0.98), length - frames (0.98));
    }

    juce::AudioBuffer<float> withMusic;
    withMusic.makeCopyOf (quiet);

    for (int ch = 0; ch < c.channels; ++ch)
        withMusic.addFrom (ch, 0, music, ch, 0, length);

    EngineTestRig never (rate, 480), bypassed (rate, 480);
    bypassed.bypassedAt = bypassedBetween (0.3, 1.0);

    for (auto [rig, audio] : { std::pair { &never, &quiet }, std::pair { &bypassed, &withMusic } })
    {
        rig->set (c.settings).prepare (c.channels);
        juce::AudioBuffer<float> first (audio->getArrayOfWritePointers(), c.channels, 0, burstPart);
        juce::AudioBuffer<float> rest (audio->getArrayOfWritePointers(), c.channels, burstPart, length - burstPart);
        rig->process (first);
        rig->set (c.afterBurst).process (rest);
    }

    ASSERT_GT (quiet.getMagnitude (0, frames (0.35), frames (0.6)), 0.01f) << "nothing rings on to test";
    ASSERT_GT (quiet.getMagnitude (0, frames (1.0), frames (1.0)), 0.001f) << "nothing left after the bypass";

    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (withMusic.getSample (ch, i), quiet.getSample (ch, i) + music.getSample (ch, i))
                << "channel " << ch << ", " << i / rate << " s";
}

INSTANTIATE_TEST_SUITE_P (
    Engine, BypassTrails,
    ::testing::Values (TrailsCase { "echoes and springs", { { "delay", 0.12f }, { "feedback", 0.55f }, { "mix", 0.6f } }, {}, 2 },
                       TrailsCase { "the springs alone",
                                    { { "feedback", 0.0f }, { "mix", 0.0f }, { "reverbMix", 0.8f }, { "reverbSize", 1.0f } }, {}, 2 },
                       TrailsCase { "a held loop plays on", { { "delay", 0.15f }, { "mix", 1.0f } }, { { "hold", 1.0f } }, 2 },
                       TrailsCase { "mono", { { "delay", 0.12f }, { "feedback", 0.55f }, { "reverbMix", 0.5f } }, {}, 1 }));

// Bypassed from its first block, a freshly prepared engine has nothing to
// ring out and nothing to fade from: its input comes out untouched (a sample
// that is not a number as silence), and the meters show what was played.
TEST (EngineBypass, BypassedFromTheStartPassesTheInputUntouched)
{
    EngineTestRig rig (rate, 256);
    rig.set ({ { "delay", 0.01f }, { "feedback", 0.9f } }).prepare();
    rig.bypassedAt = [] (int64_t) { return true; };

    auto input = EngineTestRig::noise (frames (0.5), 0.8f);
    input.setSample (1, 1000, std::numeric_limits<float>::quiet_NaN());
    auto output = input;
    rig.process (output);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), std::isfinite (input.getSample (ch, i)) ? input.getSample (ch, i) : 0.0f)
                << "channel " << ch << " frame " << i;

    float played = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        played = std::max (played, output.getMagnitude (ch, 0, output.getNumSamples()));

    EXPECT_EQ (rig.peaks.input, played);
    EXPECT_EQ (rig.peaks.output, played);
}

// A note played through every switch, with the effect's output as unlike
// the dry note as it gets (mix 1: the tape alone). No switch may step further
// between two samples than the music does on its own: the note, or the
// effect's output when it is never switched. Each fade lasts 15 ms; the last
// switch turns back in the middle of one.
TEST (EngineBypass, EverySwitchCrossfadesWithoutAClick)
{
    const double switches[] = { 25024 / rate, 49984 / rate, 72064 / rate, 72384 / rate };   // on block starts
    const auto input = note (2, frames (2.0), 233.0, 0.5f);
    auto switched = input, never = input;

    EngineTestRig switchedRig (rate, 64), neverRig (rate, 64);
    switchedRig.bypassedAt = [&switches] (int64_t frame)
    {
        const double t = (double) frame / rate;
        return (t >= switches[0] && t < switches[1]) || (t >= switches[2] && t < switches[3]);
    };

    for (auto [rig, audio] : { std::pair { &switchedRig, &switched }, std::pair { &neverRig, &never } })
    {
        rig->set ({ { "delay", 0.07f }, { "feedback", 0.5f }, { "mix", 1.0f }, { "reverbMix", 0.4f } }).prepare();
        rig->process (*audio);
    }

    const float musicsOwn = std::max (EngineTestRig::largestStep (input, 0, input.getNumSamples()), EngineTestRig::largestStep (never, 0, never.getNumSamples()));

    for (const double at : switches)
        EXPECT_LE (EngineTestRig::largestStep (switched, frames (at - 0.03), frames (at + 0.03)), musicsOwn) << "switch at " << at << " s";
}
