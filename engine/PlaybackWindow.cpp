#include "engine/PlaybackWindow.h"
#include "engine/VectorMath.h"

#include <algorithm>

namespace
{
// The smallest of `count` delays, in four interleaved runs so that the
// comparisons do not wait for each other.
double shortestOf (const double* delays, int count) noexcept
{
    if (count <= 0)
        return 0.0;

    double shortest[4] = { delays[0], delays[0], delays[0], delays[0] };
    int i = 0;

    for (; i + 4 <= count; i += 4)
        for (int lane = 0; lane < 4; ++lane)
            shortest[lane] = std::min (shortest[lane], delays[i + lane]);

    for (; i < count; ++i)
        shortest[0] = std::min (shortest[0], delays[i]);

    return std::min (std::min (shortest[0], shortest[1]), std::min (shortest[2], shortest[3]));
}
} // namespace

void PlaybackWindow::fill (int count, TapeStage::PlayheadMotion& playhead, const TapeStage::BlockSettings& settings) noexcept
{
    // Local copies, which the stores into the window's arrays cannot touch.
    auto motion = playhead;
    const auto tape = settings;
    frames = count;

    for (int i = 0; i < count; ++i)
    {
        wowPhases[i] = motion.wowPhase;
        lfoPhases[i] = motion.lfoPhase;
        motion.wowPhase = TapeStage::advancePhase (motion.wowPhase, tape.wowIncrement);
        motion.lfoPhase = TapeStage::advancePhase (motion.lfoPhase, tape.lfoIncrement);
    }

    VectorMath::sinOfPhases (wowPhases, wowSines, count);
    VectorMath::sinOfPhases (lfoPhases, lfoSines, count);

    // A released span at rest stays exactly at rest, so its spring is skipped.
    const bool pluckAtRest = tape.pluckTarget == 0.0f && motion.pluckPosition == 0.0f && motion.pluckVelocity == 0.0f;

    for (int i = 0; i < count; ++i)
    {
        const float pluckOffset = pluckAtRest ? 0.0f
                                              : TapeStage::PluckSpring::step (motion.pluckPosition, motion.pluckVelocity,
                                                                              tape.pluckTarget, tape.sampleRate);
        delays[i] = TapeStage::modulatedDelay (tape, motion.delay.getNextValue(), wowSines[i], lfoSines[i], pluckOffset);
    }

    shortestDelay = shortestOf (delays, count);
    playhead = motion;
}
