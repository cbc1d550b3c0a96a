#pragma once

#include <algorithm>

// What the VU meters and the spring-tank window show for a signal level, as
// plain numbers: the needle angle, and the spring window's glow, wave and
// pulse brightness. Levels are linear peak amplitudes; a level that is not a
// number, or below 0, reads as silence and one above 1 as full scale.
namespace InstrumentReadings
{
    // The level held to 0..1; NaN gives 0.
    float clampedLevel (float level) noexcept;

    // The needle's angle in radians, (cos, sin) in screen coordinates:
    // -2.35 (resting, up and to the left) at -36 dB or below, -1.57 (straight
    // up) at -18 dB, -0.79 (up and to the right) at 0 dB and above.
    float needleAngle (float level) noexcept;

    // The spring window's per-frame values. `light` is the tank's light: 1
    // while it is on; with the tank off it dies away with the tail, and at 0
    // the window is dark, the springs a faint unlit wire.
    struct SpringGlow
    {
        float level;        // the output level held to 0..1
        float glow;         // g: background, glint and spring brightness
        float energy;       // e: brightness of the pulse tails
        float amplitude;    // spring wave amplitude, px
        float drive;        // how fast the waves run with the reel angle
        float light;        // 0 (dark) to 1 (lit)

        float haloAlpha() const noexcept { return light * (0.06f + 0.1f * glow); }
        float bodyAlpha() const noexcept { return light * (0.18f + 0.24f * glow); }
        float coreAlpha() const noexcept { return std::max (unlitCoreAlpha, light * (0.56f + 0.34f * glow)); }
        float glintAlpha() const noexcept { return light * (0.05f + 0.08f * glow); }
        float tailAlpha (float k) const noexcept { return light * k * energy * (0.35f + 0.4f * glow); }
        float pulseHeadAlpha (float springShimmer) const noexcept;
        float backgroundGlow() const noexcept { return light * 0.42f * glow; }   // towards the lit centre colour

        static constexpr float unlitCoreAlpha = 0.2f;
    };

    SpringGlow springGlow (float outputLevel, float springPhase, float springShimmer, float light = 1.0f) noexcept;

    // Where along its spring (0 to 1) pulse m of spring j is, and where the
    // tail dot k of a pulse at u sits; both wrap from the right end to the left.
    float pulsePosition (float springPhase, int spring, int pulse) noexcept;
    float tailDotPosition (float pulsePosition, float k) noexcept;
}
