// The tape stage inside the engine: echo timing and height, mix, hold,
// modulation, pluck, brake, delay glides, bad input samples and the
// precision of the playback position on a long tape.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{

// The two output samples an echo of `height` lands on when it comes back
// `delaySamples` after frame 0, shared by linear interpolation.
struct ExpectedEcho
{
    int first;
    double firstHeight;
    double secondHeight;
};

ExpectedEcho expectedEcho (double delaySamples, double height)
{
    const double whole = std::floor (delaySamples);
    const double fraction = delaySamples - whole;
    return { (int) whole, height * (1.0 - fraction), height * fraction };
}

double delayInSamples (const EngineTestRig& rig)
{
    const float speedRatio = rig.parameters.tapeSpeed / 7.5f;
    return (double) rig.parameters.delay / (double) speedRatio * rig.sampleRate;
}

const TapeStage::PlayheadMotion& playhead (const EngineTestRig& rig)
{
    return rig.engine.getLoopState().playhead;
}

// Runs silence through the rig without holding it all in memory.
void runSilence (EngineTestRig& rig, double seconds)
{
    juce::AudioBuffer<float> buffer (2, (int) rig.sampleRate);
    auto remaining = (int64_t) (seconds * rig.sampleRate);

    while (remaining > 0)
    {
        const int frames = (int) std::min<int64_t> (remaining, buffer.getNumSamples());
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, frames);
        view.clear();
        rig.process (view);
        remaining -= frames;
    }
}

struct ImpulseCase
{
    double sampleRate;
    float delay;
    float tapeSpeed;
    float height;
    float mix;
    int blockSize;
};

void PrintTo (const ImpulseCase& c, std::ostream* os)
{
    *os << c.delay << " s at " << c.tapeSpeed << " ips, " << c.sampleRate << " Hz";
}

class TapeImpulse : public ::testing::TestWithParam<ImpulseCase> {};
} // namespace

TEST_P (TapeImpulse, ComesBackOnceAtTheDelayWithTheSaturatedHeight)
{
    const auto c = GetParam();
    EngineTestRig rig (c.sampleRate, c.blockSize);
    rig.set (EngineTestRig::plainTape()).set ("delay", c.delay).set ("tapeSpeed", c.tapeSpeed).set ("mix", c.mix).prepare();

    const float mix = rig.parameters.mix;
    const double echoHeight = std::tanh ((double) c.height) / std::tanh (1.0) * mix;
    const auto echo = expectedEcho (delayInSamples (rig), echoHeight);

    auto buffer = EngineTestRig::impulse (echo.first + 50, c.height);
    rig.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* out = buffer.getReadPointer (ch);
        EXPECT_EQ (out[0], c.height * (1.0f - mix));
        EXPECT_NEAR (out[echo.first], echo.firstHeight, 2.0e-6);
        EXPECT_NEAR (out[echo.first + 1], echo.secondHeight, 2.0e-6);

        for (int i = 1; i < buffer.getNumSamples(); ++i)
        {
            if (i != echo.first && i != echo.first + 1)
            {
                ASSERT_EQ (out[i], 0.0f) << "channel " << ch << " frame " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TapeImpulse,
    ::testing::Values (ImpulseCase { 44100.0, 0.01f, 15.0f, 0.5f, 0.7f, 512 },    // 220.5 samples
                       ImpulseCase { 48000.0, 0.25f, 7.5f, 1.0f, 1.0f, 64 },      // whole samples, full height
                       ImpulseCase { 96000.0, 0.0123f, 3.75f, 2.0f, 0.5f, 333 },  // driven into the saturator
                       ImpulseCase { 44100.0, 0.0100068f, 7.5f, 0.8f, 0.3f, 1 })); // one-frame blocks

namespace
{
// A small impulse around a loop with regeneration: the first repeat is the
// tape as recorded, the second has passed the tone filter and the loop's DC
// blocker once.
struct ToneTripCase
{
    float tone;
    float tapeSpeed;
    float drive;
    float feedback;
    float cutoffHz;       // tone x sqrt (speed ratio), held below 0.45 x 44.1 kHz
    float tripGain;       // feedback x preGain / tanh (preGain)
};

void PrintTo (const ToneTripCase& c, std::ostream* os)
{
    *os << c.tone << " Hz at " << c.tapeSpeed << " ips, drive " << c.drive << ", feedback " << c.feedback;
}

class TapeToneTrip : public ::testing::TestWithParam<ToneTripCase> {};

// The DFT of `count` samples of channel 0 from `start`, at `hz`.
std::complex<double> spectrumAt (const juce::AudioBuffer<float>& buffer, int start, int count, double hz, double sampleRate)
{
    std::complex<double> sum;

    for (int i = 0; i < count; ++i)
        sum += (double) buffer.getSample (0, start + i) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz * i / sampleRate);

    return sum;
}

// |H| at `hz` of the one-pole low-pass with the cutoff `cutoffHz`, and of a
// first-order DC blocker at 5 Hz.
double onePoleGain (double hz, double cutoffHz, double sampleRate)
{
    const double pole = std::exp (-2.0 * juce::MathConstants<double>::pi * cutoffHz / sampleRate);
    const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / sampleRate);
    return std::abs ((1.0 - pole) / (1.0 - pole * z));
}

double dcBlockerGain (double hz, double sampleRate)
{
    const double pole = std::exp (-2.0 * juce::MathConstants<double>::pi * 5.0 / sampleRate);
    const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / sampleRate);
    return std::abs ((1.0 - z) / (1.0 - pole * z));
}
} // namespace

TEST_P (TapeToneTrip, EachTripDarkensThroughTheToneFilterAndScalesBySmallSignalGain)
{
    const auto c = GetParam();
    EngineTestRig rig;
    rig.set (EngineTestRig::plainTape())
        .set ({ { "delay", 0.02f }, { "mix", 1.0f }, { "tone", c.tone }, { "tapeSpeed", c.tapeSpeed }, { "drive", c.drive },
                { "feedback", c.feedback } })
        .prepare();

    const double delay = delayInSamples (rig);
    const int firstRepeat = (int) std::floor (delay);
    const int secondRepeat = (int) std::floor (2.0 * delay);

    auto buffer = EngineTestRig::impulse (secondRepeat + firstRepeat, 1.0e-3f);
    rig.process (buffer);

    // The first repeat is heard before the filter: two samples, no tail up
    // to where the second can begin (the first's first sample, once more
    // round the loop).
    EXPECT_NE (buffer.getSample (0, firstRepeat), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (0, firstRepeat + 2, firstRepeat - 2), 0.0f);

    // Small signals go once round the loop at feedback x preGain / tanh
    // (preGain), through the tone filter's response and the DC blocker's
    // (which is 1 within 0.01 % at these frequencies). The second repeat
    // is cut where the third begins, which the DC blocker's slow tail
    // hardly reaches.
    for (const double hz : { 500.0, 2000.0, 6000.0 })
    {
        const double trip = std::abs (spectrumAt (buffer, secondRepeat, firstRepeat, hz, rig.sampleRate))
                            / std::abs (spectrumAt (buffer, firstRepeat, 2, hz, rig.sampleRate));
        const double expected = c.tripGain * onePoleGain (hz, c.cutoffHz, rig.sampleRate) * dcBlockerGain (hz, rig.sampleRate);
        EXPECT_NEAR (trip, expected, 2.0e-3 * expected) << hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TapeToneTrip,
    ::testing::Values (ToneTripCase { 6500.0f, 7.5f, 0.0f, 0.5f, 6500.0f, 0.5f * 1.3130353f },
                       ToneTripCase { 6500.0f, 15.0f, 0.2f, 0.3f, 9192.388f, 0.3f * 2.0746294f },     // brighter at double speed
                       ToneTripCase { 2000.0f, 3.75f, 1.0f, 0.1f, 1414.2136f, 0.1f * 6.0000737f },   // darker at half speed
                       ToneTripCase { 20000.0f, 15.0f, 0.0f, 0.7f, 19845.0f, 0.7f * 1.3130353f })); // 28.3 kHz held below Nyquist

namespace
{
// A loop above its sustain threshold, set going by a short noise burst and
// left to run on its own.
struct SustainCase
{
    const char* name;
    double sampleRate;
    std::vector<EngineTestRig::Setting> settings;
    double seconds;
};

void PrintTo (const SustainCase& c, std::ostream* os)
{
    *os << c.name;
}

class SustainingLoop : public ::testing::TestWithParam<SustainCase> {};
} // namespace

// Without a DC blocker in the loop these settled on a constant level for
// good (-0.392 at the output, and +1.0 at 384 kHz in HQ) instead of a sound.
TEST_P (SustainingLoop, KeepsSoundingAndNeverSettlesOnDc)
{
    const auto& c = GetParam();
    EngineTestRig rig (c.sampleRate, 512);
    rig.set (c.settings).prepare (1);

    auto burst = EngineTestRig::noise ((int) (0.3 * c.sampleRate), 0.25f, 1, 5);
    rig.process (burst);
    const auto after = rig.processSilence ((int) (c.seconds * c.sampleRate), 1);

    const int lastSecond = (int) c.sampleRate;
    const int from = after.getNumSamples() - lastSecond;
    double sum = 0.0;

    for (int i = from; i < after.getNumSamples(); ++i)
        sum += after.getSample (0, i);

    EXPECT_LT (std::abs (sum / lastSecond), 2.0e-3) << "the output's mean over the last second";
    EXPECT_GT (after.getRMSLevel (0, from, lastSecond), 0.1f) << "the loop still sounds";
}

INSTANTIATE_TEST_SUITE_P (
    Cases, SustainingLoop,
    ::testing::Values (SustainCase { "defaults at 20 ms, reel LFO at half travel", 48000.0,
                                     { { "delay", 0.02f }, { "flutter", 0.5f } }, 30.0 },
                       SustainCase { "384 kHz, HQ, most regeneration, wet only", 384000.0,
                                     { { "delay", 0.02f }, { "feedback", 0.985f }, { "mix", 1.0f }, { "driveQuality", 1.0f } },
                                     4.0 }));

TEST (TapeLoop, MixZeroPassesTheInputExactlyAndStillRecords)
{
    EngineTestRig rig;
    rig.set ({ { "mix", 0.0f }, { "reverbEnabled", 0.0f } }).prepare();

    const auto input = EngineTestRig::noise (20000, 0.8f);
    auto buffer = input;
    rig.process (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));

    const auto& tape = rig.engine.getDelayBuffer();
    EXPECT_GT (tape.getMagnitude (0, 0, 20000), 0.5f);
}

TEST (TapeLoop, MixOneIsTheTapeAlone)
{
    EngineTestRig rig;
    rig.set ({ { "mix", 1.0f }, { "delay", 0.1f }, { "reverbEnabled", 0.0f }, { "wow", 0.0f } }).prepare();

    auto buffer = EngineTestRig::noise (8000, 0.8f);
    rig.process (buffer);

    // Nothing has come round yet at 4410 samples, and the input is not heard.
    EXPECT_EQ (buffer.getMagnitude (0, 4000), 0.0f);
    EXPECT_GT (buffer.getMagnitude (4500, 3000), 0.3f);
}

TEST (TapeLoop, SilenceStaysExactlySilentWithEverythingOn)
{
    EngineTestRig rig;
    rig.set ({ { "delay", 0.05f }, { "wow", 20.0f }, { "flutter", 1.0f }, { "drive", 1.0f } }).prepare();
    rig.deck.tapePluckTarget = 1.0f;

    const auto buffer = rig.processSilence (44100);

    EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
    EXPECT_EQ (rig.peaks.input, 0.0f);
    EXPECT_EQ (rig.peaks.output, 0.0f);
}

TEST (TapeLoop, HoldSustainsTheLoopAndKeepsNewInputOffTheTape)
{
    // Two identical engines record the same loop; in hold one hears silence,
    // the other noise. Their tape signals must stay identical.
    const std::vector<EngineTestRig::Setting> settings { { "delay", 0.05f }, { "feedback", 0.5f }, { "mix", 0.5f },
                                                         { "reverbEnabled", 0.0f } };
    EngineTestRig quiet, noisy;
    quiet.set (settings).prepare();
    noisy.set (settings).prepare();

    auto recordedA = EngineTestRig::noise (4410, 0.5f, 2, 3);
    auto recordedB = recordedA;
    quiet.process (recordedA);
    noisy.process (recordedB);

    // Hold glides in; what is played meanwhile still reaches the tape.
    quiet.set ("hold", 1.0f);
    noisy.set ("hold", 1.0f);
    quiet.processSilence (quiet.glideFrames());
    noisy.processSilence (noisy.glideFrames());

    auto silent = quiet.processSilence (44100 * 2);
    const auto newInput = EngineTestRig::noise (44100 * 2, 0.9f, 2, 4);
    auto heard = newInput;
    noisy.process (heard);

    const float dry = 0.5f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < silent.getNumSamples(); ++i)
            ASSERT_NEAR (heard.getSample (ch, i) - newInput.getSample (ch, i) * dry, silent.getSample (ch, i), 1.0e-6f)
                << "channel " << ch << " frame " << i;

    // Two seconds later the loop still sounds, bounded by the saturator.
    const int lastTrip = silent.getNumSamples() - 2205;
    EXPECT_GT (silent.getRMSLevel (0, lastTrip, 2205), 0.1f);
    EXPECT_LE (silent.getMagnitude (0, silent.getNumSamples()), 0.5f / std::tanh (2.0f) + 1.0e-6f);
}

TEST (TapeLoop, ReelLfoPhaseRunsOnWhileTheLfoIsOff)
{
    EngineTestRig rig;
    rig.set ("lfoEnabled", 0.0f).prepare();
    rig.processSilence (44100);

    EXPECT_NEAR (playhead (rig).lfoPhase, 0.22f, 1.0e-3f);   // one second at 0.22 Hz
    EXPECT_NEAR (playhead (rig).wowPhase, 0.18f, 1.0e-3f);
}

TEST (TapeLoop, PluckedSpanShiftsTheEchoByEighteenMillisecondsPerUnit)
{
    EngineTestRig rig;
    rig.set (EngineTestRig::plainTape()).set ({ { "delay", 0.1f }, { "mix", 1.0f } }).prepare();
    rig.deck.tapePluckTarget = 1.0f;
    runSilence (rig, 2.5);
    ASSERT_NEAR (playhead (rig).pluckPosition, 1.0f, 1.0e-5f);

    const auto echo = expectedEcho (delayInSamples (rig) + 0.018 * 44100.0, 1.0);
    auto buffer = EngineTestRig::impulse (echo.first + 10, 1.0f);
    rig.process (buffer);

    EXPECT_NEAR (buffer.getSample (0, echo.first), echo.firstHeight, 2.0e-4);
    EXPECT_NEAR (buffer.getSample (0, echo.first + 1), echo.secondHeight, 2.0e-4);
}

TEST (TapeLoop, FullBrakeGlidesTheDelayToFiftySecondsInEightyMilliseconds)
{
    EngineTestRig rig (48000.0, 480);
    rig.prepare();
    rig.deck.tapeBrakeAmount = 1.0f;

    rig.processSilence (480);
    const auto& ramp = playhead (rig).delay;
    EXPECT_NEAR (ramp.getTargetValue() / 48000.0, 50.0, 1.0e-4);
    EXPECT_TRUE (ramp.isSmoothing());

    rig.processSilence (3840 - 480);
    EXPECT_FALSE (ramp.isSmoothing());
    EXPECT_EQ (ramp.getCurrentValue(), ramp.getTargetValue());
}

// Any writer can store into the processor's live deck atomics; the engine
// holds the brake to 0..1 and the pluck to -1..1, and a NaN reads as rest. Unclamped, a brake
// of 2 would turn the tape backwards and a NaN would poison it for good.
TEST (TapeLoop, LiveDeckValuesOutsideTheirRangeAreHeldToIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float brake; float pluck; double delaySeconds; float pluckPosition; } cases[] = {
        { 2.0f,      0.0f,  50.0, 0.0f },
        { 1.1f,      0.0f,  50.0, 0.0f },
        { -3.0f,     0.0f,   4.0, 0.0f },
        { nan,       0.0f,   4.0, 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f, 50.0, 0.0f },
        { 0.0f,      7.0f,   4.0, 1.0f },
        { 0.0f,     -7.0f,   4.0, -1.0f },
        { 0.0f,      nan,    4.0, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "brake " << c.brake << ", pluck " << c.pluck);
        EngineTestRig rig (48000.0, 480);
        rig.prepare();
        rig.deck = { c.brake, c.pluck };

        const auto output = rig.processSilence (48000 * 3);
        EXPECT_NEAR (playhead (rig).delay.getTargetValue() / 48000.0, c.delaySeconds, 1.0e-3);
        EXPECT_NEAR (playhead (rig).pluckPosition, c.pluckPosition, 1.0e-4f);
        EXPECT_TRUE (std::isfinite (output.getMagnitude (0, output.getNumSamples())));
    }
}

TEST (TapeLoop, ANewDelayMidGlideRestartsAFullGlideFromWhereTheDelayIs)
{
    EngineTestRig rig (44100.0, 441);
    rig.set ("delay", 1.0f).prepare();
    const auto& ramp = playhead (rig).delay;
    const double start = ramp.getCurrentValue();

    rig.set ("delay", 2.0f);
    rig.processSilence (1764);   // half the 3528-sample glide
    const double first = delayInSamples (rig);
    const double midway = start + (first - start) * 0.5;
    EXPECT_NEAR (ramp.getCurrentValue(), midway, 1.0e-6);

    rig.set ("delay", 3.0f);
    const double second = delayInSamples (rig);
    rig.processSilence (3528 - 441);
    EXPECT_TRUE (ramp.isSmoothing());
    EXPECT_NEAR (ramp.getCurrentValue(), midway + (second - midway) * (3528.0 - 441.0) / 3528.0, 1.0e-6);

    rig.processSilence (441);
    EXPECT_FALSE (ramp.isSmoothing());
    EXPECT_EQ (ramp.getCurrentValue(), second);
}

TEST (TapeLoop, NonFiniteInputSamplesAreTreatedAsSilence)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (const float value : bad)
    {
        EngineTestRig poisoned, clean;
        poisoned.set ("delay", 0.02f).prepare();
        clean.set ("delay", 0.02f).prepare();

        auto withBad = EngineTestRig::noise (44100, 0.5f);
        auto withZero = withBad;

        for (const auto& [ch, frame] : { std::pair { 0, 100 }, std::pair { 1, 5000 }, std::pair { 0, 20000 }, std::pair { 1, 20000 } })
        {
            withBad.setSample (ch, frame, value);
            withZero.setSample (ch, frame, 0.0f);
        }

        poisoned.process (withBad);
        clean.process (withZero);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < withBad.getNumSamples(); ++i)
                ASSERT_EQ (withBad.getSample (ch, i), withZero.getSample (ch, i)) << value << " channel " << ch << " frame " << i;

        EXPECT_EQ (poisoned.peaks.input, clean.peaks.input);
        EXPECT_EQ (poisoned.peaks.output, clean.peaks.output);
    }
}

namespace
{
struct PrecisionCase
{
    const char* what;
    double silenceSeconds;   // before the impulse: moves the write index along the tape
    float delay;
};

void PrintTo (const PrecisionCase& c, std::ostream* os)
{
    *os << c.what;
}

class TapePositionPrecision : public ::testing::TestWithParam<PrecisionCase> {};
} // namespace

TEST_P (TapePositionPrecision, EchoKeepsItsFractionalDelay)
{
    const auto c = GetParam();
    EngineTestRig rig (44100.0, 4096);
    rig.set (EngineTestRig::plainTape()).set ("mix", 1.0f);

    // A quarter sample is the resolution single precision would leave here,
    // so the delay is nudged until its fraction is well away from quarters
    // (the parameter itself only reaches some values near 61 s).
    const auto distanceFromQuarters = [] (double samples)
    {
        const double quarters = (samples - std::floor (samples)) * 4.0;
        return std::abs (quarters - std::round (quarters));
    };

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        rig.set ("delay", c.delay + (float) attempt * c.delay * 1.0e-7f);
        if (distanceFromQuarters (delayInSamples (rig)) > 0.1)
            break;
    }

    const double delay = delayInSamples (rig);
    ASSERT_GT (distanceFromQuarters (delay), 0.1) << delay;
    rig.prepare();

    runSilence (rig, c.silenceSeconds);
    ASSERT_GT (rig.engine.getLoopState().tapeWrite, c.silenceSeconds > 0 ? 2097152 : -1);

    const auto echo = expectedEcho (delay, std::tanh (1.0f) * (1.0f / std::tanh (1.0f)));
    auto buffer = EngineTestRig::impulse (echo.first + 2, 1.0f);
    rig.process (buffer);

    EXPECT_NEAR (buffer.getSample (0, echo.first), echo.firstHeight, 1.0e-4) << c.what;
    EXPECT_NEAR (buffer.getSample (0, echo.first + 1), echo.secondHeight, 1.0e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TapePositionPrecision,
    ::testing::Values (PrecisionCase { "after 90 s of tape", 90.0, 0.0100068f },
                       PrecisionCase { "a 61 s delay", 0.0, 61.00003f }));
