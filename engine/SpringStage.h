#pragma once

#include "engine/EngineConstants.h"
#include "engine/EngineParameters.h"
#include "engine/OnePole.h"

#include <cmath>

// The spring tank: the tape output, low-passed by the Excite filter and
// delayed by the pre-delay ring, drives two cross-coupled delay lines (the
// springs), each with a one-pole damping filter and a tanh limiter. The
// rings, lines and filter states belong to the engine (Engine.h); this unit
// holds the per-block settings and the per-frame steps the engine's loops
// run. The tank always runs: with the power off it is fed silence, so what
// rings in it keeps decaying.
namespace SpringStage
{
using EngineConstants::twoPi;

struct BlockSettings
{
    float exciteGain = 0.0f;
    float exciteCoefficient = 1.0f;
    int preDelaySamples = 0;
    float springFeedback = 0.0f;
    int lengthA = 1;                // samples between spring line A's write and its read
    int lengthB = 1;                // samples between spring line B's write and its read
    int readAhead = 0;              // samples the oversampled saturators add to each line (taken off its read)
    bool oversampled = false;       // the "HQ" saturators
    float dampCoefficient = 0.0f;
    bool enabled = true;
    float tankInput = 1.0f;         // the share of the excitation the springs take while enabled (1, but as the power fades)
    float levelGain = 1.0f;
    float wet = 0.0f;
    float dry = 1.0f;
};

// preDelayRingLength and springLength are the sample counts of the pre-delay
// ring and of each spring line.
BlockSettings makeBlockSettings (const EngineParameters& parameters, double sampleRate,
                                 int preDelayRingLength, int springLength) noexcept;

// What is written into the pre-delay ring for an output of the Excite filter.
inline float excitation (const BlockSettings& block, float filtered) noexcept
{
    return filtered * block.exciteGain;
}

// The Excite input filter; returns what is written into the pre-delay ring.
inline float excite (const BlockSettings& block, float& filterState, float input) noexcept
{
    return excitation (block, onePole (filterState, input, block.exciteCoefficient));
}

// The values the two springs saturate (before tanh) and the tank's output
// for one channel, given the damped line outputs.
struct TankFrame
{
    float lineAInput;
    float lineBInput;
    float output;
};

inline TankFrame tankFrame (const BlockSettings& block, float dampA, float dampB, float preDelayed) noexcept
{
    const float in = block.enabled ? preDelayed * block.tankInput : 0.0f;

    return { in + block.springFeedback * dampB,
             0.58f * in + 0.93f * block.springFeedback * dampA,
             0.72f * dampA - 0.52f * dampB };
}

// How much of the tank's ringing is left `seconds` after its input stopped,
// at most: each round trip through both springs (lengthA + lengthB samples)
// keeps 0.93 x feedback squared of it (tankFrame), and the damping filters
// and the limiters only take more. For the panel, which shows the tail.
inline float tailLeftAfter (const BlockSettings& block, double seconds, double sampleRate) noexcept
{
    const double roundTrip = (double) (block.lengthA + block.lengthB + 2 * block.readAhead);
    const double roundTrips = seconds * sampleRate / roundTrip;
    return (float) std::pow (0.93 * (double) block.springFeedback * (double) block.springFeedback, roundTrips);
}

// One frame of the tank for one channel: the damping filters take the
// samples read from the lines, then tankFrame.
inline TankFrame runTank (const BlockSettings& block, float& dampA, float& dampB,
                          float fromLineA, float fromLineB, float preDelayed) noexcept
{
    onePole (dampA, fromLineA, block.dampCoefficient);
    onePole (dampB, fromLineB, block.dampCoefficient);
    return tankFrame (block, dampA, dampB, preDelayed);
}

inline float mixOutput (const BlockSettings& block, float input, float tankOutput) noexcept
{
    return input * block.dry + tankOutput * block.levelGain * block.wet;
}
} // namespace SpringStage
