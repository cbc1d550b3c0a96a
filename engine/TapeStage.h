#pragma once

#include "engine/DelayRamp.h"
#include "engine/EngineConstants.h"
#include "engine/EngineParameters.h"
#include "engine/OnePole.h"

#include <cmath>

// The tape loop: a record head writing the saturated sum of the input and
// the filtered playback signal, and a playback head reading a modulated
// delay behind it. The tape, positions and filter states belong to the
// engine (Engine.h); this unit holds the per-block settings and the
// per-frame steps the engine's loops run. Delay positions are kept in double precision:
// single precision has no fraction left at the millions of samples a long
// tape holds.
namespace TapeStage
{
using EngineConstants::twoPi;
constexpr double rampSeconds = 0.08;
constexpr float dcBlockerHz = 5.0f;

// Sign and depth factor of the reel LFO for its assignment and invert switch.
struct ReelLfoShape
{
    float sign = 1.0f;
    float gain = 1.0f;
};

ReelLfoShape reelLfoShape (int lfoTarget, bool invert) noexcept;

// Everything the tape loop needs that is fixed for one block.
struct BlockSettings
{
    float sampleRate = 44100.0f;
    float speedRatio = 1.0f;        // 1 at 7.5 ips with the brake released
    double maxDelay = 1.0;          // samples
    double delayTarget = 1.0;       // samples
    float toneCoefficient = 1.0f;
    float dcCoefficient = 1.0f;     // the DC blocker's pole, R
    float preGain = 1.0f;
    float saturationNorm = 1.0f;
    float wowDepth = 0.0f;          // samples
    float wowIncrement = 0.0f;      // cycles per sample
    float lfoIncrement = 0.0f;      // cycles per sample
    float lfoDepth = 0.0f;          // samples, sign of the assignment included
    float feedbackGain = 0.0f;
    float inputGain = 1.0f;
    float wet = 0.5f;
    float dry = 0.5f;
    float pluckTarget = 0.0f;
    bool oversampled = false;       // the "HQ" saturators run, whose output lags their input
    float hqShare = 0.0f;           // their share of the record heads' and lines' output (1 when they run, but in a crossfade)
};

// `deck` holds live deck values already limited to their ranges.
BlockSettings makeBlockSettings (const EngineParameters& parameters, const LiveDeckValues& deck, double sampleRate,
                                 int delayBufferLength) noexcept;

// The delay in samples for a delay time in seconds at 7.5 ips and a speed ratio.
double delayTargetSamples (float delaySeconds, float speedRatio, float sampleRate, double maxDelay) noexcept;

// How much closer to the record head the playback head reads than the delay
// time says: the oversampled saturators write each sample that many frames
// late, so reading that much closer keeps every echo where it is with the
// standard ones. The playback position is limited to 1 sample behind the
// record head as ever, so only delays of a few samples come out longer.
double readAhead (bool oversampled) noexcept;

// Host samples that are NaN or infinite count as silence, so one bad sample
// cannot poison the filters, the tape or the tank.
inline float sanitiseInput (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

// What moves the playback head and carries over from frame to frame: the
// delay ramp, the wow and reel-LFO phases and the plucked span's spring.
struct PlayheadMotion
{
    DelayRamp delay;
    float wowPhase = 0.0f;
    float lfoPhase = 0.0f;
    float pluckPosition = 0.0f;
    float pluckVelocity = 0.0f;
};

// The plucked tape span: a 7 Hz spring with a damping ratio of 0.16, one
// semi-implicit Euler step per sample. Returns the playback offset in samples.
struct PluckSpring
{
    static constexpr float omega = 43.9823f;       // rad/s
    static constexpr float damping = 14.074336f;   // per second
    static constexpr float limit = 1.4f;
    static constexpr float secondsPerUnit = 0.018f;

    static float step (float& position, float& velocity, float target, float sampleRate) noexcept
    {
        velocity += ((target - position) * omega * omega - damping * velocity) / sampleRate;
        position += velocity / sampleRate;
        position = position < -limit ? -limit : (position > limit ? limit : position);
        return position * secondsPerUnit * sampleRate;
    }
};

// The playback head's distance behind the record head, limited to the tape.
inline double modulatedDelay (const BlockSettings& block, double base, float wowSine, float lfoSine, float pluckOffset) noexcept
{
    const double total = (double) (wowSine * block.wowDepth) + base
                       + (double) (lfoSine * block.lfoDepth) + (double) pluckOffset;
    return total < 1.0 ? 1.0 : (total < block.maxDelay ? total : block.maxDelay);
}

// Where the playback head reads: two neighbouring tape samples and the
// fraction between them, both indices inside the tape.
struct ReadPosition
{
    int index0 = 0;
    int index1 = 0;
    float fraction = 0.0f;
};

inline ReadPosition readPosition (int writePosition, double totalDelay, int length) noexcept
{
    // Written without branches, so that a batch of positions compiles to
    // vector code.
    double position = (double) writePosition - totalDelay;
    position += position < 0.0 ? (double) length : 0.0;

    // The position is never negative here, so truncation is the floor.
    ReadPosition read;
    read.index0 = (int) position;
    read.fraction = (float) (position - (double) read.index0);

    // A position a hair below 0 can round up to the length itself.
    read.index0 -= read.index0 >= length ? length : 0;
    read.index1 = read.index0 + 1 == length ? 0 : read.index0 + 1;
    return read;
}

inline float readTape (const float* track, const ReadPosition& read) noexcept
{
    const float a = track[read.index0];
    return a + (track[read.index1] - a) * read.fraction;
}

// The tone filter, which darkens only what is written back to the tape.
inline float filterTone (const BlockSettings& block, float& toneState, float tapeOut) noexcept
{
    return onePole (toneState, tapeOut, block.toneCoefficient);
}

// The loop's DC blocker, on the tone filter's output before it goes back to
// the record head: a first-order high-pass at 5 Hz,
// out = toned - previous toned + R x previous out. Without it a loop above
// its sustain threshold can settle on a constant level instead of a sound;
// with it a sustaining loop still sustains at the level the tanh sets, as AC.
inline float blockDc (const BlockSettings& block, float& previousToned, float& blocked, float toned) noexcept
{
    blocked = (toned - previousToned) + block.dcCoefficient * blocked;
    previousToned = toned;
    return blocked;
}

// The value the record head saturates (before tanh) for one channel, from
// the input and what the DC blocker passes back.
inline float recordInput (const BlockSettings& block, float input, float fedBack) noexcept
{
    return (input * block.inputGain + fedBack * block.feedbackGain) * block.preGain;
}

inline float mixOutput (const BlockSettings& block, float tapeOut, float input) noexcept
{
    return tapeOut * block.wet + input * block.dry;
}

// Advances an oscillator phase in cycles, keeping it in [0, 1).
inline float advancePhase (float phase, float increment) noexcept
{
    phase += increment;
    return phase >= 1.0f ? phase - 1.0f : phase;
}
} // namespace TapeStage
