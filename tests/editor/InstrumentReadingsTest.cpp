// What the VU needle and the spring window show for a level: the needle law
// on its 36 dB scale, and the glow, pulse brightness and pulse positions.

#include "editor/InstrumentReadings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Converts decibels to a linear level as 10^(db / 20): -18 dB gives about 0.126 and 0 dB gives 1.
float decibels (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// The expected angles sweep 1.56 from resting to full scale, linear in decibels over the 36 dB
// scale: -18 dB is halfway at -2.35 + 0.78 = -1.57, and -9 dB is (36 - 9) / 36 = 0.75 of the way.
TEST (InstrumentReadingsTest, NeedleSweepsTheScaleFromMinus36To0Decibels)
{
    constexpr float resting = -2.35f;
    constexpr float straightUp = -1.57f;
    constexpr float fullScale = -0.79f;
    // NaN, negative and infinite levels check that the needle stays pinned at one end instead of
    // leaving the scale.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    const struct
    {
        const char* what;
        float level;
        float angle;
    } cases[] = {
        { "silence", 0.0f, resting },
        { "below zero", -0.5f, resting },
        { "not a number", nan, resting },
        { "-36 dB", decibels (-36.0f), resting },
        { "-48 dB", decibels (-48.0f), resting },
        { "-18 dB", decibels (-18.0f), straightUp },
        { "-9 dB", decibels (-9.0f), resting + 1.56f * 0.75f },
        { "0 dB", 1.0f, fullScale },
        { "above full scale", 3.0f, fullScale },
        { "infinite", infinity, fullScale },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (InstrumentReadings::needleAngle (c.level), c.angle, 1.0e-4f) << c.what;
}

TEST (InstrumentReadingsTest, HighDampingWithSilenceDimsThePulses)
{
    // Damping 1 gives shimmer 1 - 0.8 = 0.2; at spring phase 0 the glow is 0.58.
    const auto glow = InstrumentReadings::springGlow (0.0f, 0.0f, 0.2f);

    // Silence leaves no drive but still a glow of 0.58 and a resting amplitude of 3.3.
    EXPECT_NEAR (glow.energy, 0.38f, 1.0e-6f);
    EXPECT_NEAR (glow.glow, 0.58f, 1.0e-6f);
    EXPECT_NEAR (glow.amplitude, 3.3f, 1.0e-6f);
    EXPECT_EQ (glow.drive, 0.0f);

    // Each tail dot's alpha scales with its place k along the tail, times the energy and a term
    // that grows with the glow.
    for (const float k : { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f })
        EXPECT_NEAR (glow.tailAlpha (k), 0.38f * k * (0.35f + 0.4f * 0.58f), 1.0e-6f) << k;

    EXPECT_NEAR (glow.pulseHeadAlpha (0.2f), 0.4f * (0.28f + 0.58f * 0.2f), 1.0e-6f);
}

TEST (InstrumentReadingsTest, OutputAboveFullScaleActsAsFullScale)
{
    // Full scale is the reference that every larger level must match exactly.
    const auto full = InstrumentReadings::springGlow (1.0f, 0.3f, 0.6f);

    for (const float level : { 1.5f, 40.0f, std::numeric_limits<float>::infinity() })
    {
        const auto over = InstrumentReadings::springGlow (level, 0.3f, 0.6f);
        // The level is clamped to 1, so full scale adds 1.75 to the resting amplitude of 3.3 and
        // gives a drive of 3.5.
        EXPECT_EQ (over.level, 1.0f);
        EXPECT_EQ (over.glow, full.glow);
        EXPECT_EQ (over.energy, full.energy);
        EXPECT_EQ (over.amplitude, 3.3f + 1.75f);
        EXPECT_EQ (over.drive, 3.5f);
    }

    // A level that is not a number shows silence, never a wave of NaN.
    const auto silent = InstrumentReadings::springGlow (0.0f, 0.3f, 0.6f);
    // NaN is compared with silence, not with full scale.
    const auto nan = InstrumentReadings::springGlow (std::numeric_limits<float>::quiet_NaN(), 0.3f, 0.6f);
    EXPECT_EQ (nan.glow, silent.glow);
    EXPECT_EQ (nan.amplitude, silent.amplitude);
}

TEST (InstrumentReadingsTest, PulsesAndTheirTailsWrapFromTheRightEndToTheLeft)
{
    const struct
    {
        float springPhase;
        int spring;
        int pulse;
        float position;
    } pulses[] = {
        { 0.0f, 0, 0, 0.0f },  { 0.0f, 0, 1, 0.5f },   { 0.98f, 0, 0, 0.98f },
        { 0.98f, 0, 1, 0.48f }, { 0.98f, 1, 0, 0.17f }, { 0.7f, 2, 1, 0.58f },
    };

    // The expected positions fit the phase plus 0.5 per pulse plus 0.19 per spring, wrapped into
    // [0, 1): spring 1 at phase 0.98 gives 1.17, shown at 0.17.
    for (const auto& p : pulses)
        EXPECT_NEAR (InstrumentReadings::pulsePosition (p.springPhase, p.spring, p.pulse), p.position, 1.0e-5f)
            << "phase " << p.springPhase << ", spring " << p.spring << ", pulse " << p.pulse;

    // A tail dot lagging behind a pulse near the left end shows near the right end.
    EXPECT_NEAR (InstrumentReadings::tailDotPosition (0.03f, 0.2f), 0.966f, 1.0e-5f);
    // The lag fits 0.08 * (1 - k): k = 0.2 lags 0.064, so 0.03 wraps to 0.966, and k = 1 sits on
    // the pulse itself.
    EXPECT_NEAR (InstrumentReadings::tailDotPosition (0.5f, 0.2f), 0.436f, 1.0e-5f);
    EXPECT_NEAR (InstrumentReadings::tailDotPosition (0.5f, 1.0f), 0.5f, 1.0e-5f);
}
} // namespace
