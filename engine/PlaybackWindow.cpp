#include "engine/PlaybackWindow.h"
#include "engine/VectorMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Every frame's delay from its ramped delay, sines and pluck offset, and
// the smallest of them. Built for AVX-512, for AVX2 and for plain x86-64,
// the loader picking one when the program loads; each rounds exactly as the
// others do (no fused multiply-adds; see CMakeLists.txt).
__attribute__ ((target_clones ("avx512f", "avx2", "default")))
double modulateDelays (double* __restrict delays, const double* __restrict rampedDelays, const float* __restrict wowSines,
                       const float* __restrict lfoSines, const float* __restrict pluckOffsets, int count,
                       const TapeStage::BlockSettings& settings) noexcept
{
    const auto tape = settings;

    for (int i = 0; i < count; ++i)
        delays[i] = TapeStage::modulatedDelay (tape, rampedDelays[i], wowSines[i], lfoSines[i], pluckOffsets[i]);

    // Delays are positive, and the bit patterns of positive doubles are
    // ordered as their values are, so the smallest is an integer minimum,
    // which compiles to vector code.
    int64_t shortest = INT64_MAX;

    for (int i = 0; i < count; ++i)
    {
        int64_t bits;
        std::memcpy (&bits, delays + i, sizeof bits);
        shortest = std::min (shortest, bits);
    }

    double delay;
    std::memcpy (&delay, &shortest, sizeof delay);
    return count > 0 ? delay : 0.0;
}
} // namespace

void PlaybackWindow::fill (int count, TapeStage::PlayheadMotion& playhead, const TapeStage::BlockSettings& settings) noexcept
{
    // Local copies, which the stores into the window's arrays cannot touch.
    auto motion = playhead;
    const auto tape = settings;
    frames = count;

    advanceOscillators (count, motion, tape.wowIncrement, tape.lfoIncrement);
    VectorMath::sinOfPhases (wowPhases, wowSines, count);
    VectorMath::sinOfPhases (lfoPhases, lfoSines, count);
    motion.delay.nextValues (rampedDelays, count);
    movePluckedSpan (count, motion, tape);

    shortestDelay = modulateDelays (delays, rampedDelays, wowSines, lfoSines, pluckOffsets, count, tape);
    playhead = motion;
}

void PlaybackWindow::advanceOscillators (int count, TapeStage::PlayheadMotion& motion, float wowIncrement,
                                         float lfoIncrement) noexcept
{
    float wow = motion.wowPhase;
    float lfo = motion.lfoPhase;

    for (int i = 0; i < count; ++i)
    {
        wowPhases[i] = wow;
        lfoPhases[i] = lfo;
        wow = TapeStage::advancePhase (wow, wowIncrement);
        lfo = TapeStage::advancePhase (lfo, lfoIncrement);
    }

    motion.wowPhase = wow;
    motion.lfoPhase = lfo;
}

void PlaybackWindow::movePluckedSpan (int count, TapeStage::PlayheadMotion& motion, const TapeStage::BlockSettings& tape) noexcept
{
    // A released span at rest stays exactly at rest, so its spring is skipped.
    if (tape.pluckTarget == 0.0f && motion.pluckPosition == 0.0f && motion.pluckVelocity == 0.0f)
    {
        std::fill (pluckOffsets, pluckOffsets + count, 0.0f);
        return;
    }

    float position = motion.pluckPosition;
    float velocity = motion.pluckVelocity;

    for (int i = 0; i < count; ++i)
        pluckOffsets[i] = TapeStage::PluckSpring::step (position, velocity, tape.pluckTarget, tape.sampleRate);

    motion.pluckPosition = position;
    motion.pluckVelocity = velocity;
}
