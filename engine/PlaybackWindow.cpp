#include "engine/PlaybackWindow.h"
#include "engine/VectorMath.h"

#include <algorithm>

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

    shortestDelay = count > 0 ? *std::min_element (delays, delays + count) : 0.0;
    playhead = motion;
}
