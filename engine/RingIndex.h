#pragma once

// Index arithmetic on the engine's ring buffers (the tape, the pre-delay and
// the spring lines).
namespace RingIndex
{
// The index `distance` samples behind `writeIndex` on a ring of `ringLength`.
inline int behind (int writeIndex, int distance, int ringLength) noexcept
{
    const int index = writeIndex - distance;
    return index < 0 ? index + ringLength : index;
}

// The next index, back to 0 at the end of the ring.
inline int advance (int index, int ringLength) noexcept
{
    return ++index == ringLength ? 0 : index;
}

// The index `steps` samples on, for steps no longer than the ring.
inline int advanceBy (int index, int steps, int ringLength) noexcept
{
    index += steps;
    return index - (index >= ringLength ? ringLength : 0);
}
}
