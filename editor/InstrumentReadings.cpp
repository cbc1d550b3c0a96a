/*
 * Turns signal levels into the numbers the VU needles and the spring window draw from. Every level
 * first passes through `clampedLevel`, and pulse and tail positions are wrapped into 0 to 1.
 */
#include "editor/InstrumentReadings.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace InstrumentReadings
{
namespace
{
constexpr float restingAngle = -2.35f;
constexpr float scaleSweep = 1.56f;   // radians from -36 dB to 0 dB
constexpr float scaleRangeDb = 36.0f;
} // namespace

float clampedLevel (float level) noexcept
{
    return level > 0.0f ? juce::jmin (level, 1.0f) : 0.0f;   // also catches NaN
}

float needleAngle (float level) noexcept
{
    const float lv = clampedLevel (level);
    // Zero is tested apart because log10(0) is minus infinity. Worked case: level 0.125 gives
    // -18.06 dB, so m ≈ 17.94, and the angle is -2.35 + 1.56 × 0.498 ≈ -1.573, straight up.
    const float m = lv == 0.0f ? 0.0f : juce::jmax (20.0f * std::log10 (lv), -scaleRangeDb) + scaleRangeDb;
    return restingAngle + scaleSweep * juce::jmin (1.0f, m / scaleRangeDb);
}

float SpringGlow::pulseHeadAlpha (float springShimmer) const noexcept
{
    return light * 0.4f * juce::jlimit (0.0f, 1.0f, 0.28f + 0.58f * springShimmer + 0.14f * level);
}

SpringGlow springGlow (float outputLevel, float springPhase, float springShimmer, float light) noexcept
{
    const float lvl = clampedLevel (outputLevel);
    // With 4π the glow's sine runs two full cycles for each unit of spring phase.
    const float fourPi = 2.0f * juce::MathConstants<float>::twoPi;

    SpringGlow s {};
    s.level = lvl;
    s.glow = juce::jlimit (0.0f, 1.0f, 0.58f + 0.16f * std::sin (fourPi * springPhase) + 0.26f * lvl);
    s.energy = juce::jlimit (0.0f, 1.0f, 0.25f + 0.65f * springShimmer + 0.1f * lvl);
    s.amplitude = 3.3f + 1.75f * lvl;
    s.drive = 3.5f * lvl;
    s.light = juce::jlimit (0.0f, 1.0f, light);
    return s;
}

float pulsePosition (float springPhase, int spring, int pulse) noexcept
{
    // Each spring is offset by 0.19 of a length and its two pulses sit half a length apart. fmod
    // keeps the sign of a negative phase, so the next line lifts negatives into 0 to 1.
    const float u = std::fmod (springPhase + 0.19f * (float) spring + 0.5f * (float) pulse, 1.0f);
    return u < 0.0f ? u + 1.0f : u;
}

float tailDotPosition (float pulsePosition, float k) noexcept
{
    // The tail trails its head by up to 0.08 (k = 0) down to none (k = 1). For example, u = 0.03
    // with k = 0.5 gives -0.01, which wraps to 0.99.
    const float uk = pulsePosition - 0.08f * (1.0f - k);
    return uk < 0.0f ? uk + 1.0f : uk;
}
} // namespace InstrumentReadings
