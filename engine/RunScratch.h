#pragma once

#include "engine/PlaybackWindow.h"
#include "engine/RunLength.h"

// Working space of one batch of frames (RunLength.h), per channel where the
// channels differ. Sized at compile time, so the audio thread never
// allocates; held by the engine.
struct RunScratch
{
    static constexpr int maxChannels = 2;
    static constexpr int frames = RunLength::window;

    // Each channel's row is padded by 64 bytes, so that the arrays the loop
    // walks side by side never lie a multiple of 4 KiB apart: the processor
    // would otherwise take such a store and a later load for the same
    // address until it has checked (4K aliasing), which costs a fifth of the
    // batch's time.
    using Lanes = float[maxChannels][frames + 16];

    PlaybackWindow playback;

    // Where the playback head reads, for every frame of the batch.
    alignas (64) int readIndex0[frames] {};
    alignas (64) int readIndex1[frames] {};
    alignas (64) float readFraction[frames] {};

    alignas (64) Lanes input {};        // the host input, NaN and infinity read as 0

    // The one-pole filters' outputs: tone (through the DC blocker: what the
    // loop feeds back), Excite (then scaled into the pre-delay ring's input)
    // and the springs' damping.
    alignas (64) Lanes fedBack {};
    alignas (64) Lanes excited {};
    alignas (64) Lanes dampedA {};
    alignas (64) Lanes dampedB {};
};
