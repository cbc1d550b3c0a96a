/*
 * Per-tick step functions for the panel animation, each a pure function of its inputs. The caller
 * keeps the brake amount, the pluck spring and the phases, and passes each result back in on the
 * next tick.
 */
#include "editor/DeckAnimation.h"

#include "engine/SpringStage.h"

#include <cmath>

namespace DeckAnimation
{
namespace
{
constexpr float brakeOnRate = 0.14f;
constexpr float brakeOffRate = 0.075f;
constexpr float brakeSnapDistance = 0.001f;

constexpr float pluckStiffness = 0.31f;
constexpr float heldPluckDamping = 0.66f;
constexpr float releasedPluckDamping = 0.87f;
constexpr float pluckRestThreshold = 0.002f;

constexpr float fullBrakeSlowdown = 0.92f;

constexpr float lfoCyclesPerSecondAtReference = 0.22f;
constexpr float ticksPerSecond = 30.0f;
constexpr float lfoDepthPixels = 24.0f;
} // namespace

float brakeStep (float brakeAmount, bool idlerHeld)
{
    const float target = idlerHeld ? 1.0f : 0.0f;
    const float rate = idlerHeld ? brakeOnRate : brakeOffRate;

    // Each tick covers a fixed fraction of the remaining gap. Held from 0, it goes 0.14 and then
    // 0.2604; released from 1, it goes 0.925 and then about 0.8556.
    brakeAmount += (target - brakeAmount) * rate;
    return std::abs (target - brakeAmount) < brakeSnapDistance ? target : brakeAmount;
}

PluckSpring pluckStep (PluckSpring spring, float target, bool held)
{
    const float damping = held ? heldPluckDamping : releasedPluckDamping;

    // The spring pull is added to the carried velocity before damping scales both. Held towards 1
    // from rest, the first tick gives a velocity of 0.2046 and a position of 0.2046.
    spring.velocity = ((target - spring.position) * pluckStiffness + spring.velocity) * damping;
    spring.position += spring.velocity;
    return spring;
}

bool hasSettled (PluckSpring spring)
{
    return std::abs (spring.position) < pluckRestThreshold && std::abs (spring.velocity) < pluckRestThreshold;
}

float reelSpeed (float brakeAmount, float tapeSpeedNorm)
{
    return (1.0f - fullBrakeSlowdown * brakeAmount) * tapeSpeedNorm;
}

float springPhaseStep (float reverbSize, bool longTankRange, float outputLevel)
{
    // Falls linearly from 0.009 at size 0 to 0.0025 at size 1. For example, size 0 in the short
    // range with output 1 gives 0.009 × 1.45 × 1.7 ≈ 0.0222 cycles per tick.
    const float base = 0.009f + (0.0025f - 0.009f) * reverbSize;
    const float rangeFactor = longTankRange ? 1.0f : 1.45f;
    return (0.7f * outputLevel + 1.0f) * (base * rangeFactor);
}

float springLightStep (float light, bool tankOn, float reverbSize, bool longTankRange)
{
    if (tankOn)
        return 1.0f;

    // The tail's rate does not depend on the sample rate: the spring lines
    // are as long in seconds at any rate.
    constexpr double nominalRate = 48000.0;
    constexpr int roomForAnyLine = 1 << 16;

    EngineParameters tank;
    tank.reverbSize = reverbSize;
    tank.reverbRange = longTankRange ? 1 : 0;
    const auto block = SpringStage::makeBlockSettings (tank, nominalRate, 1, roomForAnyLine);

    // Multiplies by the tail fraction left after one 1/30 s tick. Below 0.001 the light drops to
    // exactly zero instead of shrinking forever.
    const float next = light * SpringStage::tailLeftAfter (block, 1.0 / ticksPerSecond, nominalRate);
    return next < 0.001f ? 0.0f : next;
}

float lfoPhaseStep (float tapeSpeedNorm)
{
    return tapeSpeedNorm * lfoCyclesPerSecondAtReference / ticksPerSecond;
}

ReelLfoOffsets reelLfoOffsets (float lfoPhase, float depth, bool enabled, int target, bool inverted)
{
    const float a = enabled ? std::sin (twoPi * lfoPhase) * depth * lfoDepthPixels : 0.0f;
    const float shown = inverted ? -a : a;

    switch (target)
    {
        case 0:  return { shown, 0.0f };
        // The right reel always gets the uninverted value, so inverting flips only the left reel.
        // Any target outside 0 to 2 gives no offset.
        case 1:  return { shown, a };
        case 2:  return { 0.0f, shown };
        default: return {};
    }
}

float wrapForward (float phase, float period)
{
    // Subtracts one period only, so the phase returns into range only while each step adds less
    // than a period.
    return phase >= period ? phase - period : phase;
}

float wrapBackward (float angle)
{
    return angle <= -twoPi ? angle + twoPi : angle;
}
} // namespace DeckAnimation
