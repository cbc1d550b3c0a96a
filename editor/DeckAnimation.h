#pragma once

#include <juce_core/juce_core.h>

// The laws of the panel's 30 Hz animation tick, one tick at a time, as plain
// numbers: the tape brake ramp, the plucked tape's spring, the reel speed,
// the spring window's pulse rate and the reel LFO.
namespace DeckAnimation
{
    inline constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Rates of the moving parts per tick at full reel speed.
    inline constexpr float wobblePerTick = 0.055f;       // radians
    inline constexpr float leftReelPerTick = -0.075f;    // radians; both reels turn
    inline constexpr float rightReelPerTick = -0.081f;   // the same way, slightly apart
    inline constexpr float idlerPerTick = 0.225f;        // radians

    // The brake ramps towards 1 by 14 % of the way per tick while the idler
    // is held and winds back by 7.5 % per tick after, snapping onto its
    // target once within 0.001 of it.
    float brakeStep (float brakeAmount, bool idlerHeld);

    // The plucked span's displacement and its velocity per tick.
    struct PluckSpring
    {
        float position = 0.0f;
        float velocity = 0.0f;
    };

    // Pulls the span towards `target` while it is held (stiffly damped) and
    // towards rest once let go (lightly damped, so it swings through zero).
    PluckSpring pluckStep (PluckSpring, float target, bool held);

    // A released span has settled once both its displacement and its
    // velocity are below 0.002.
    bool hasSettled (PluckSpring);

    // Reel speed relative to 7.5 ips: the tape speed slowed by the brake to
    // 8 % at full brake, as the audio engine slows the tape.
    float reelSpeed (float brakeAmount, float tapeSpeedNorm);

    // How far the spring window's pulse phase moves in one tick, in cycles:
    // slower for a larger tank, 1.45 times faster in the short tank range,
    // and up to 1.7 times faster with a loud output.
    float springPhaseStep (float reverbSize, bool longTankRange, float outputLevel);

    // The spring window's light one tick on: full while the tank is on;
    // once it is off, dying away as the tank's tail does (the tank keeps
    // ringing down), and dark once the tail is 60 dB down.
    float springLightStep (float light, bool tankOn, float reverbSize, bool longTankRange);

    // How far the reel-LFO phase moves in one tick, in cycles: 0.22 cycles
    // per 30 ticks at 7.5 ips, in proportion to the tape speed.
    float lfoPhaseStep (float tapeSpeedNorm);

    struct ReelLfoOffsets
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    // Sideways displacement of the reels by the reel LFO at `lfoPhase`
    // (cycles), up to 24 px at full depth. Target 0 moves the left reel, 1
    // both (in opposite directions when inverted), 2 the right reel.
    ReelLfoOffsets reelLfoOffsets (float lfoPhase, float depth, bool enabled, int target, bool inverted);

    // A phase that has reached `period` comes back by one period.
    float wrapForward (float phase, float period);

    // An angle that has reached -2 pi or less comes back by one turn.
    float wrapBackward (float angle);
}
