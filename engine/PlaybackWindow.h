#pragma once

#include "engine/RunLength.h"
#include "engine/TapeStage.h"

// The playback head's distance behind the record head for each frame of a
// window of frames, worked out ahead of the tape reads: the wow and reel-LFO
// sines (eight or sixteen at a time), the plucked span's spring and the delay
// ramp, one step per frame whatever the channel count. Filling a window
// advances the head's motion by that many frames.
struct PlaybackWindow
{
    int frames = 0;
    double shortestDelay = 0.0;
    alignas (64) double delays[RunLength::window] {};   // samples, limited to the tape

    void fill (int count, TapeStage::PlayheadMotion& motion, const TapeStage::BlockSettings& tape) noexcept;

private:
    void advanceOscillators (int count, TapeStage::PlayheadMotion& motion, float wowIncrement, float lfoIncrement) noexcept;
    void movePluckedSpan (int count, TapeStage::PlayheadMotion& motion, const TapeStage::BlockSettings& tape) noexcept;

    alignas (64) double rampedDelays[RunLength::window] {};
    alignas (64) float pluckOffsets[RunLength::window] {};
    alignas (64) float wowPhases[RunLength::window] {};
    alignas (64) float lfoPhases[RunLength::window] {};
    alignas (64) float wowSines[RunLength::window] {};
    alignas (64) float lfoSines[RunLength::window] {};
};
