#pragma once

#include "engine/SpringStage.h"

#include <algorithm>
#include <cmath>

// How many frames the engine runs as one batch. Within a batch every read of
// the tape and of the spring lines is done before any of the batch's writes:
// reads first for the whole batch, then the saturators in full-width
// vectors, then the writes. That gives what frame-by-frame processing gives
// as long as no read of the batch looks at a sample the batch itself writes.
namespace RunLength
{
// Frames whose playback positions are worked out together, and the longest batch.
inline constexpr int window = 128;

// Shorter batches gain nothing; such frames run one at a time.
inline constexpr int shortest = 8;

// The longest batch of up to `frames` frames whose tape delays are all at
// least `shortestDelay` samples, or 0 when the frames must run one at a time.
//
// The tape: frame i of a batch reads the two samples around `delay` behind
// its own write position, the later one up to delay - 1 behind it; with a
// delay above frames + 1 (one more sample for rounding of the position) that
// is before the batch's first write. A spring line: frame i reads exactly the
// line's length behind its write, so a batch no longer than the shorter line
// never reads its own writes. The pre-delay ring: a batch no longer than the
// ring writes each of its slots once.
inline int batchable (double shortestDelay, int frames, const SpringStage::BlockSettings& spring,
                      int preDelayRingLength) noexcept
{
    const double tapeLimit = std::floor (shortestDelay) - 2.0;
    const int tapeFrames = tapeLimit < (double) frames ? (int) std::max (0.0, tapeLimit) : frames;
    const int length = std::min ({ tapeFrames, spring.lengthA, spring.lengthB, preDelayRingLength });
    return length >= shortest ? length : 0;
}
}
