// The tape stage's building blocks: per-block settings, the reel-LFO table,
// the pluck spring, the delay clamp and where the playback head reads.

#include "engine/TapeStage.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Equals the tape length that settingsFor passes at 44.1 kHz, so tests that call makeBlockSettings
// directly see the same tape; the clamp test expects maxDelay to be this minus 3, which is
// 5292001.
constexpr int tapeLengthAt44k = 5292004;   // 120 s at 44.1 kHz plus 4

// Passes a tape of round(120 × rate) + 4 samples, which is tapeLengthAt44k at the default rate;
// the deck defaults to value-initialised.
TapeStage::BlockSettings settingsFor (const EngineParameters& p, const LiveDeckValues& deck = {}, double sampleRate = 44100.0)
{
    return TapeStage::makeBlockSettings (p, deck, sampleRate, juce::roundToInt (120.0 * sampleRate) + 4);
}
} // namespace

TEST (TapeStageSettings, ReelLfoSignAndGainFollowAssignmentAndInvert)
{
    // Expected lfoDepth is sign × gain × flutter × 0.035 × sampleRate; for example, target 1
    // inverted with flutter 0.5 gives 1 × 2 × 0.5 × 0.035 × 44100 = 1543.5 samples.
    const struct { int target; bool invert; float sign; float gain; } table[] = {
        { 0, false, -1.0f, 1.0f }, { 0, true, 1.0f, 1.0f },
        { 1, false, 1.0f, 1.0f },  { 1, true, 1.0f, 2.0f },
        { 2, false, 1.0f, 1.0f },  { 2, true, -1.0f, 1.0f },
    };

    for (const auto& row : table)
    {
        const auto shape = TapeStage::reelLfoShape (row.target, row.invert);
        EXPECT_EQ (shape.sign, row.sign) << row.target << " " << row.invert;
        EXPECT_EQ (shape.gain, row.gain) << row.target << " " << row.invert;

        EngineParameters p;
        p.lfoTarget = row.target;
        p.lfoInvert = row.invert;
        p.flutter = 0.5f;
        EXPECT_FLOAT_EQ (settingsFor (p).lfoDepth, row.sign * row.gain * 0.5f * 0.035f * 44100.0f);

        // Disabling the LFO zeroes the depth whatever the sign and gain.
        p.lfoEnabled = false;
        EXPECT_EQ (settingsFor (p).lfoDepth, 0.0f);
    }
}

TEST (TapeStageSettings, TapeSpeedAndBrakeScaleDelayModulationAndTone)
{
    // Every case fits ratio = tapeSpeed / 7.5 × (1 − 0.92 × brake): full brake at 7.5 ips gives
    // 0.08, and half brake at 15 ips gives 2 × 0.54 = 1.08.
    const struct { float tapeSpeed; float brake; float speedRatio; } cases[] = {
        { 7.5f, 0.0f, 1.0f }, { 15.0f, 0.0f, 2.0f }, { 3.75f, 0.0f, 0.5f }, { 7.5f, 1.0f, 0.08f }, { 15.0f, 0.5f, 1.08f },
    };

    for (const auto& c : cases)
    {
        EngineParameters p;   // defaults: 4 s, 3 ms wow at 0.18 Hz, 6.5 kHz tone
        p.tapeSpeed = c.tapeSpeed;
        // The first LiveDeckValues member carries the brake amount here, and the second stays
        // zero.
        const auto block = settingsFor (p, { c.brake, 0.0f });

        EXPECT_NEAR (block.speedRatio, c.speedRatio, 1.0e-6f);
        // The delay in samples divides by the ratio, so slower tape lengthens it; at 3.75 ips, 4 /
        // 0.5 × 44100 = 352800 samples, checked to one part in a million.
        EXPECT_NEAR (block.delayTarget, 4.0 / c.speedRatio * 44100.0, 4.0 / c.speedRatio * 44100.0 * 1.0e-6);
        EXPECT_NEAR (block.wowDepth, 3.0f / c.speedRatio * 44.1f, 1.0e-3f);
        // Wow and LFO rates become per-sample phase increments that speed up with the tape.
        EXPECT_NEAR (block.wowIncrement, 0.18f * c.speedRatio / 44100.0f, 1.0e-10f);
        EXPECT_NEAR (block.lfoIncrement, 0.22f * c.speedRatio / 44100.0f, 1.0e-10f);

        // The cutoff grows with the square root of the ratio (15 ips: 6500 × √2 ≈ 9192 Hz), and
        // the coefficient is the one-pole form 1 − exp(−2π fc / fs).
        const float cutoff = 6500.0f * std::sqrt (c.speedRatio);
        EXPECT_NEAR (block.toneCoefficient, 1.0f - std::exp (-6.2831855f * cutoff / 44100.0f), 1.0e-5f);
    }
}

TEST (TapeStageSettings, FullBrakeTurnsTheDefaultFourSecondsIntoFifty)
{
    EngineParameters p;
    // A ratio of 0.08 turns 4 / 0.08 into 50 s, still short of the 120 s tape, so no clamp
    // applies.
    EXPECT_NEAR (settingsFor (p, { 1.0f, 0.0f }).delayTarget / 44100.0, 50.0, 1.0e-4);
}

TEST (TapeStageSettings, ToneCutoffStopsBelowNyquist)
{
    EngineParameters p;
    p.tone = 20000.0f;
    p.tapeSpeed = 15.0f;   // 28.3 kHz asked for
    // 20000 × √2 ≈ 28284 Hz is held at 0.45 × the sample rate, which is 19845 Hz here.
    EXPECT_FLOAT_EQ (settingsFor (p).toneCoefficient, 1.0f - std::exp (-6.2831855f * 0.45f * 44100.0f / 44100.0f));
}

TEST (TapeStageSettings, SaturationHoldAndMix)
{
    EngineParameters p;
    p.drive = 1.0f;
    p.mix = 0.25f;
    auto block = settingsFor (p);
    EXPECT_EQ (block.preGain, 6.0f);
    // saturationNorm is 1 / tanh(preGain), the factor that brings tanh(preGain) to exactly 1.
    EXPECT_FLOAT_EQ (block.saturationNorm, 1.0f / std::tanh (6.0f));
    EXPECT_EQ (block.feedbackGain, p.feedback);
    EXPECT_EQ (block.inputGain, 1.0f);
    EXPECT_EQ (block.wet, 0.25f);
    EXPECT_EQ (block.dry, 0.75f);

    // Hold replaces the feedback parameter with 0.9995 and shuts the input.
    p.hold = true;
    block = settingsFor (p);
    EXPECT_EQ (block.feedbackGain, 0.9995f);
    EXPECT_EQ (block.inputGain, 0.0f);
}

TEST (TapeStageSettings, DelayIsHeldBetweenOneSampleAndTheEndOfTheTape)
{
    const struct { float delay; float tapeSpeed; double expected; } cases[] = {
        { 0.01f, 15.0f, 220.5 },          // 0.01 s at double speed, to float rounding
        { 120.0f, 7.5f, 5292000.0 },      // inside the tape, used unchanged
        { 120.0f, 3.75f, 5292001.0 },     // asks for 10584000, held at the tape length minus 3
    };

    for (const auto& c : cases)
    {
        EngineParameters p;
        p.delay = c.delay;
        p.tapeSpeed = c.tapeSpeed;
        const auto block = TapeStage::makeBlockSettings (p, {}, 44100.0, tapeLengthAt44k);
        // maxDelay stays at the tape length minus 3 whatever delay is asked for.
        EXPECT_EQ (block.maxDelay, 5292001.0);
        EXPECT_NEAR (block.delayTarget, c.expected, 1.0e-4) << c.delay << " s at " << c.tapeSpeed;
    }

    EngineParameters p;
    auto block = TapeStage::makeBlockSettings (p, {}, 44100.0, tapeLengthAt44k);
    // Wow is widened far enough to push past both limits, and lfoDepth is zeroed so only the wow
    // term moves the delay.
    block.wowDepth = 1000.0f;
    block.lfoDepth = 0.0f;
    EXPECT_EQ (TapeStage::modulatedDelay (block, 5292001.0, 1.0f, 0.0f, 0.0f), 5292001.0);
    EXPECT_EQ (TapeStage::modulatedDelay (block, 500.0, -1.0f, 0.0f, 0.0f), 1.0);
    // Traced: 5000 + 0.5 × 1000 + 3.25 = 5503.25 lies in range, while the two calls above clamp
    // 5292001 + 1000 to maxDelay and 500 − 1000 to 1 sample.
    EXPECT_EQ (TapeStage::modulatedDelay (block, 5000.0, 0.5f, 0.0f, 3.25f), 5503.25);
}

TEST (TapeStagePosition, ReadsInsideTheTapeAtEveryWrap)
{
    // The read point is write − total wrapped into [0, length): for 9 − 1.5 = 7.5 the result is 7,
    // 8 and 0.5, and for 0 − 1 + 10 = 9, index1 wraps to 0.
    const struct { int write; double total; int length; int index0; int index1; double fraction; } cases[] = {
        { 0, 1.0, 10, 9, 0, 0.0 },                    // just behind the start: the last sample
        { 9, 1.5, 10, 7, 8, 0.5 },
        { 3, 2.25, 10, 0, 1, 0.75 },
        { 0, 1.5, 10, 8, 9, 0.5 },                    // index 1 the last sample
        { 5, 5.0 + 1.0e-10, tapeLengthAt44k, 0, 1, 0.0 },  // a hair below 0 rounds up to the length
        { 4999999, 220.3, tapeLengthAt44k, 4999778, 4999779, 0.7 },  // fraction kept at a large index
        { 100, 5292001.3, tapeLengthAt44k, 102, 103, 0.7 },           // the longest delay
    };

    // The case above only tests the wrap if the sum really rounds to the length.
    ASSERT_EQ (5.0 - (5.0 + 1.0e-10) + (double) tapeLengthAt44k, (double) tapeLengthAt44k);

    for (const auto& c : cases)
    {
        const auto read = TapeStage::readPosition (c.write, c.total, c.length);
        EXPECT_EQ (read.index0, c.index0) << c.write << " - " << c.total;
        EXPECT_EQ (read.index1, c.index1) << c.write << " - " << c.total;
        EXPECT_NEAR (read.fraction, c.fraction, 2.0e-6) << c.write << " - " << c.total;
        // The fraction stays in [0, 1) in every case, including the one whose wrapped position
        // rounds to exactly the length and must restart at 0.
        EXPECT_GE (read.fraction, 0.0f);
        EXPECT_LT (read.fraction, 1.0f);
    }
}

TEST (TapeStagePluck, ASpanPulledToOneRingsAtSevenHertzAndSettles)
{
    constexpr float sampleRate = 48000.0f;
    float position = 0.0f;
    float velocity = 0.0f;

    std::vector<float> trace;
    float offset = 0.0f;

    for (int i = 0; i < (int) sampleRate; ++i)
    {
        // step moves position and velocity in place toward the target of 1 and returns the delay
        // offset in samples.
        offset = TapeStage::PluckSpring::step (position, velocity, 1.0f, sampleRate);
        trace.push_back (position);
    }

    // The peak is exactly 1.4, so the overshoot is clipped rather than left to ring freely.
    EXPECT_EQ (*std::max_element (trace.begin(), trace.end()), 1.4f);   // overshoot held at the limit
    EXPECT_NEAR (position, 1.0f, 2.0e-3f);
    // At rest on 1, the offset is 0.018 × 48000 = 864 samples.
    EXPECT_NEAR (offset, position * 0.018f * sampleRate, 1.0e-3f);     // 18 ms per unit

    // Ring period from upward crossings of the rest point after the clamp.
    std::vector<int> crossings;
    // Starting at 0.1 s (4800 samples) skips the clipped first swing so only free ringing is
    // timed.
    for (size_t i = (size_t) (0.1f * sampleRate); i < trace.size(); ++i)
        if (trace[i - 1] < 1.0f && trace[i] >= 1.0f)
            crossings.push_back ((int) i);

    ASSERT_GE (crossings.size(), 3u);
    const double period = (crossings.back() - crossings.front()) / (double) (crossings.size() - 1) / sampleRate;
    // This is the damped frequency for a 7 Hz spring with damping ratio 0.16: 7 × √(1 − 0.0256) ≈
    // 6.91 Hz.
    EXPECT_NEAR (1.0 / period, 7.0 * std::sqrt (1.0 - 0.16 * 0.16), 0.15);

    // Released: it rings back through zero and settles at rest.
    float lowest = 1.0f;
    // Released toward 0, the spring must swing below −0.4 before settling.
    for (int i = 0; i < (int) sampleRate; ++i)
    {
        TapeStage::PluckSpring::step (position, velocity, 0.0f, sampleRate);
        lowest = std::min (lowest, position);
    }

    EXPECT_LT (lowest, -0.4f);
    EXPECT_NEAR (position, 0.0f, 2.0e-3f);
}
