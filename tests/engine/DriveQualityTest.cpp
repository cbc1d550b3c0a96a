// The "HQ" drive quality against "Standard": how much of the saturators'
// harmonics above half the sample rate folds back into the audio (measured
// from the output with windowed DFTs at the folded frequencies), that every
// echo still lands where it does, and that the sound below saturation and
// the harmonics in the audio band stay as they were.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int standard = 0;
constexpr int hq = 1;

// The amplitude of frequency `hz` in `length` samples of `channel` from
// `start`, under a four-term Blackman-Harris window (side lobes at -92 dB,
// so a strong tone does not hide a weak one a few bins away).
double amplitudeAt (const juce::AudioBuffer<float>& buffer, int channel, int start, int length, double hz, double sampleRate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const double phase = 2.0 * pi * n / (length - 1);
        const double w = 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase) - 0.01168 * std::cos (3.0 * phase);
        const double x = w * buffer.getSample (channel, start + n);
        re += x * std::cos (2.0 * pi * hz * n / sampleRate);
        im -= x * std::sin (2.0 * pi * hz * n / sampleRate);
        windowSum += w;
    }

    return 2.0 * std::hypot (re, im) / windowSum;
}

double decibels (double ratio)
{
    return 20.0 * std::log10 (std::max (ratio, 1.0e-15));
}

// Where the harmonic at `hz` lands after folding at the sample rate.
double folded (double hz, double sampleRate)
{
    const double f = std::fmod (hz, sampleRate);
    return f > sampleRate / 2.0 ? sampleRate - f : f;
}

// The strongest fold-back of the harmonics of `fundamental` into the audio
// band (up to 20 kHz), relative to the fundamental, in dB. Folded
// frequencies within `clearance` Hz of a harmonic below half the sample
// rate are left out: there the fold-back cannot be told from the harmonic.
double worstAlias (const juce::AudioBuffer<float>& out, int start, int length, double fundamental, double sampleRate,
                   double clearance)
{
    const double reference = amplitudeAt (out, 0, start, length, fundamental, sampleRate);
    double worst = -300.0;

    for (int n = 2; n * fundamental < 12.0 * sampleRate; ++n)
    {
        if (n * fundamental < sampleRate / 2.0)
            continue;

        const double at = folded (n * fundamental, sampleRate);
        const double nearestHarmonic = std::max (1.0, std::round (at / fundamental)) * fundamental;

        if (at > 20000.0 || at < 20.0 || std::abs (at - nearestHarmonic) < clearance)
            continue;

        worst = std::max (worst, decibels (amplitudeAt (out, 0, start, length, at, sampleRate) / reference));
    }

    return worst;
}

juce::AudioBuffer<float> sine (int frames, double hz, float level, double sampleRate, int fade = 0)
{
    juce::AudioBuffer<float> buffer (2, frames);

    for (int i = 0; i < frames; ++i)
    {
        const double edge = fade > 0 ? std::min (1.0, std::min (i, frames - 1 - i) / (double) fade) : 1.0;
        const double envelope = 0.5 - 0.5 * std::cos (pi * edge);
        const auto value = (float) (level * envelope * std::sin (2.0 * pi * hz * i / sampleRate));
        buffer.setSample (0, i, value);
        buffer.setSample (1, i, value);
    }

    return buffer;
}

// One pass through the record head, heard alone: no regeneration, no tank,
// no modulation, the tone filter open.
std::vector<EngineTestRig::Setting> onePass (float drive, int quality)
{
    return { { "mix", 1.0f }, { "feedback", 0.0f }, { "tone", 20000.0f }, { "drive", drive }, { "wow", 0.0f },
             { "lfoEnabled", 0.0f }, { "reverbEnabled", 0.0f }, { "delay", 0.01f }, { "driveQuality", (float) quality } };
}

juce::AudioBuffer<float> render (double sampleRate, const std::vector<EngineTestRig::Setting>& settings,
                                 juce::AudioBuffer<float> buffer)
{
    EngineTestRig rig (sampleRate, 512);
    rig.set (settings).prepare();
    rig.process (buffer);
    return buffer;
}

// ---------------------------------------------------------------------------
// Fold-back

struct AliasCase
{
    double sampleRate;
    double hz;
    float drive;
};

void PrintTo (const AliasCase& c, std::ostream* os)
{
    *os << c.hz << " Hz at " << c.sampleRate << " Hz, drive " << c.drive;
}

class OnePassFoldBack : public ::testing::TestWithParam<AliasCase> {};
} // namespace

// A -6 dBFS sine once through the record head: HQ folds back at most -60 dB
// of it into the audio band (Standard folds back up to -22 dB at drive 1).
TEST_P (OnePassFoldBack, StaysSixtyDecibelsBelowTheFundamentalInHq)
{
    const auto c = GetParam();
    const int length = 8192;
    const int start = (int) (0.01 * c.sampleRate) + 2048;
    const auto input = sine (start + length, c.hz, 0.5f, c.sampleRate);

    const double inHq = worstAlias (render (c.sampleRate, onePass (c.drive, hq), input), start, length, c.hz, c.sampleRate, 40.0);
    const double inStandard = worstAlias (render (c.sampleRate, onePass (c.drive, standard), input), start, length, c.hz,
                                          c.sampleRate, 40.0);

    EXPECT_LE (inHq, -60.0) << "Standard: " << inStandard << " dB";
}

INSTANTIATE_TEST_SUITE_P (SinesDrivesAndRates, OnePassFoldBack,
                          ::testing::Values (AliasCase { 44100.0, 1100.0, 1.0f }, AliasCase { 44100.0, 3100.0, 1.0f },
                                             AliasCase { 44100.0, 5000.0, 1.0f }, AliasCase { 44100.0, 7100.0, 1.0f },
                                             AliasCase { 44100.0, 7900.0, 1.0f }, AliasCase { 48000.0, 1100.0, 1.0f },
                                             AliasCase { 48000.0, 3100.0, 1.0f }, AliasCase { 48000.0, 4100.0, 1.0f },
                                             AliasCase { 48000.0, 7100.0, 1.0f }, AliasCase { 48000.0, 7900.0, 1.0f },
                                             AliasCase { 44100.0, 7100.0, 0.5f }, AliasCase { 48000.0, 7100.0, 0.5f },
                                             AliasCase { 48000.0, 5000.0, 0.2f }));

// A burst recirculating at regeneration 0.9 passes the record head again on
// every repeat. In the tenth, HQ's fold-back stays 50 dB down at every
// drive, also at drive 1, where the loop drives the saturator some 19 dB
// past its onset into a near-square wave (Standard folds back -14 dB).
TEST (DriveQuality, TenthRepeatAtRegenerationNineTenths)
{
    const auto tenthRepeat = [] (double sampleRate, double hz, float drive, int quality)
    {
        const int delay = (int) std::lround (0.1 * sampleRate);
        const int burst = (int) (0.08 * sampleRate);
        const int length = 2048;
        auto input = sine (burst, hz, 0.5f, sampleRate, (int) (0.005 * sampleRate));
        input.setSize (2, 10 * delay + burst, true, true);

        auto settings = onePass (drive, quality);
        settings.push_back ({ "feedback", 0.9f });
        settings.push_back ({ "delay", 0.1f });
        return worstAlias (render (sampleRate, settings, input), 10 * delay + (burst - length) / 2, length, hz, sampleRate, 150.0);
    };

    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        for (const double hz : { 1100.0, 3100.0, 7100.0, 7900.0 })
        {
            SCOPED_TRACE (juce::String (hz) + " Hz at " + juce::String (sampleRate) + " Hz");

            for (const float drive : { 0.2f, 0.5f, 1.0f })
                EXPECT_LE (tenthRepeat (sampleRate, hz, drive, hq), -50.0) << "drive " << drive;
        }
    }
}

// ---------------------------------------------------------------------------
// Timing

namespace
{
// The time (in frames) of the amplitude-weighted middle of what `channel`
// holds in [from, to): for a linear system, delays add up under it, and
// the oversampling filters, being symmetric, move it by exactly their delay.
double centreOf (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    double weighted = 0.0, sum = 0.0;

    for (int i = from; i < to; ++i)
    {
        weighted += i * (double) buffer.getSample (channel, i);
        sum += buffer.getSample (channel, i);
    }

    return weighted / sum;
}
} // namespace

// A small impulse (where the saturators are nearly linear) comes back from
// the tape, and again after a second trip, where it does in Standard.
TEST (DriveQuality, TapeEchoesLandWhereTheyDoInStandard)
{
    const struct { double sampleRate; float delay; float tapeSpeed; } cases[] = {
        { 44100.0, 0.1f, 7.5f },       // a whole number of samples
        { 48000.0, 0.0123457f, 7.5f }, // a fraction of a sample
        { 96000.0, 1.5f, 15.0f },
        { 44100.0, 0.01f, 15.0f },     // the shortest delay
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.delay) + " s at " + juce::String (c.sampleRate) + " Hz");
        const double delayFrames = 7.5 * c.delay / c.tapeSpeed * c.sampleRate;
        const int at = 100;
        const auto input = EngineTestRig::impulse (at + (int) (2.0 * delayFrames) + 200, 1.0e-3f, 2, at);
        double echoes[2][2];

        for (const int quality : { standard, hq })
        {
            auto settings = EngineTestRig::plainTape();
            settings.insert (settings.end(), { { "mix", 1.0f }, { "delay", c.delay }, { "tapeSpeed", c.tapeSpeed },
                                               { "feedback", 0.5f }, { "tone", 20000.0f }, { "driveQuality", (float) quality } });
            const auto out = render (c.sampleRate, settings, input);

            for (int echo = 0; echo < 2; ++echo)
            {
                const double expected = at + (echo + 1) * delayFrames;
                echoes[quality][echo] = centreOf (out, 0, (int) expected - 60, (int) expected + 60);
            }
        }

        EXPECT_NEAR (echoes[standard][0], at + delayFrames, 0.1);
        EXPECT_NEAR (echoes[hq][0], echoes[standard][0], 0.1);
        EXPECT_NEAR (echoes[hq][1], echoes[standard][1], 0.1);
    }
}

// The spring lines read closer to their writes by what the oversampling
// adds, so the tank's first arrivals (line A, then line B) keep their times.
TEST (DriveQuality, SpringArrivalsLandWhereTheyDoInStandard)
{
    const double sampleRate = 44100.0;
    const int at = 100;
    const int lengthA = 2000, lengthB = 3058;   // the default tank at 44.1 kHz
    const auto input = EngineTestRig::impulse (at + lengthB + 400, 1.0e-3f, 2, at);
    double arrivals[2][2];

    for (const int quality : { standard, hq })
    {
        const auto out = render (sampleRate,
                                 { { "mix", 0.0f }, { "reverbMix", 1.0f }, { "reverbPreDelay", 0.0f }, { "reverbDamping", 0.0f },
                                   { "reverbInput", 1.0f }, { "driveQuality", (float) quality } },
                                 input);
        arrivals[quality][0] = centreOf (out, 0, at + lengthA - 40, at + lengthA + 600);
        arrivals[quality][1] = centreOf (out, 0, at + lengthB - 40, at + lengthB + 300);
    }

    EXPECT_NEAR (arrivals[hq][0], arrivals[standard][0], 0.1);
    EXPECT_NEAR (arrivals[hq][1], arrivals[standard][1], 0.1);
}

// ---------------------------------------------------------------------------
// Character

// Below the onset of saturation a tone comes back at the level Standard
// gives it, and a saturated tone's harmonics in the audio band keep their
// levels, within 1 dB.
TEST (DriveQuality, KeepsTheSoundBelowSaturationAndTheHarmonicsInTheAudioBand)
{
    const int length = 8192;

    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        const int start = (int) (0.01 * sampleRate) + 2048;

        for (const double hz : { 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0 })
        {
            const auto input = sine (start + length, hz, 0.01f, sampleRate);
            const double inStandard = amplitudeAt (render (sampleRate, onePass (0.2f, standard), input), 0, start, length, hz, sampleRate);
            const double inHq = amplitudeAt (render (sampleRate, onePass (0.2f, hq), input), 0, start, length, hz, sampleRate);
            EXPECT_NEAR (decibels (inHq / inStandard), 0.0, 1.0) << hz << " Hz at " << sampleRate << " Hz";
        }

        for (const double hz : { 1100.0, 3100.0 })
        {
            const auto input = sine (start + length, hz, 0.5f, sampleRate);
            const auto outStandard = render (sampleRate, onePass (1.0f, standard), input);
            const auto outHq = render (sampleRate, onePass (1.0f, hq), input);

            for (int n = 1; n * hz <= 18000.0; n += 2)
            {
                const double levelStandard = amplitudeAt (outStandard, 0, start, length, n * hz, sampleRate);
                const double levelHq = amplitudeAt (outHq, 0, start, length, n * hz, sampleRate);

                if (decibels (levelStandard) > -100.0)
                {
                    EXPECT_NEAR (decibels (levelHq / levelStandard), 0.0, 1.0) << "harmonic " << n << " of " << hz << " Hz at "
                                                                               << sampleRate << " Hz";
                }
            }
        }
    }
}

// Silence stays exactly silent, and what the saturators write stays bounded
// (the filters ring a little above the tanh's limit, never far).
TEST (DriveQuality, SilenceStaysSilentAndTheRingsStayBounded)
{
    EngineTestRig rig (48000.0, 512);
    rig.set ({ { "driveQuality", 1.0f }, { "drive", 1.0f }, { "feedback", 0.985f }, { "delay", 0.05f } }).prepare();

    const auto silent = rig.processSilence (4096);
    EXPECT_EQ (silent.getMagnitude (0, 4096), 0.0f);

    auto loud = EngineTestRig::noise (48000, 4.0f);
    rig.process (loud);

    const auto& e = rig.engine;
    EXPECT_LT (e.getDelayBuffer().getMagnitude (0, e.getDelayBuffer().getNumSamples()), 2.0f);
    EXPECT_LT (e.getSpringLineA().getMagnitude (0, e.getSpringLineA().getNumSamples()), 2.0f);
    EXPECT_LT (e.getSpringLineB().getMagnitude (0, e.getSpringLineB().getNumSamples()), 2.0f);
}
