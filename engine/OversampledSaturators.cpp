// The oversampled saturators, written as polyphase filters: each signal at
// twice or four times the sample rate is kept as one array per phase, so
// every filter tap reads a contiguous run of frames and a stretch of frames
// is filtered in full-width vectors. Each output is a sum taken in a fixed
// order, the same for a stretch of one frame as for a stretch of a hundred.

#include "engine/OversampledSaturators.h"
#include "engine/OversamplingFilters.h"
#include "engine/VectorMath.h"

#include <algorithm>

namespace
{
using OS = OversampledSaturators;
namespace filters = OversamplingFilters;

// The frames a stretch of `count` is filtered over: a stretch of a vector or
// more is rounded up to whole vectors, so no frame goes through a
// one-at-a-time tail. The frames past `count` see whatever the lines hold
// there; every filter is causal and the next stretch writes those frames
// before anything reads them, so they change no output that is kept.
inline int framesToRun (int count) noexcept
{
    return count < OS::vectorFrames ? count : (count + OS::vectorFrames - 1) / OS::vectorFrames * OS::vectorFrames;
}

// The point halfway between x[j - 6] and x[j - 5], for each frame j. The
// taps are unrolled, so each vector of frames sums them in registers.
__attribute__ ((always_inline)) inline void interpolateHalfway (float* __restrict e, const float* __restrict x, int count) noexcept
{
    constexpr int pairs = filters::interpolateTo2xPairs;
    const float* c = filters::interpolateTo2x;

    for (int j = 0; j < count; ++j)
    {
        float sum = c[0] * (x[j - pairs + 1] + x[j - pairs]);

#pragma GCC unroll 16
        for (int i = 2; i <= pairs; ++i)
            sum += c[i - 1] * (x[j - pairs + i] + x[j - pairs + 1 - i]);

        e[j] = sum;
    }
}

// Twice the rate back to the sample rate: the output of frame j is centred
// on the sample odd[j - 11], with the halfway points on either side.
__attribute__ ((always_inline)) inline void decimateFrom2x (float* __restrict y, const float* __restrict even,
                                                            const float* __restrict odd, int count) noexcept
{
    constexpr int pairs = filters::decimateFrom2xPairs;
    const float* c = filters::decimateFrom2x;

    for (int j = 0; j < count; ++j)
    {
        float sum = 0.5f * odd[j - pairs];

#pragma GCC unroll 16
        for (int i = 1; i <= pairs; ++i)
            sum += c[i - 1] * (even[j - pairs + 1 - i] + even[j - pairs + i]);

        y[j] = sum;
    }
}

// decimateFrom2x into the `count` frames of `y`, over whole vectors: the
// frames past the last whole vector are computed as one more vector into a
// scratch vector, and only those that belong to the stretch are copied out.
__attribute__ ((always_inline)) inline void decimateInto (float* __restrict y, const float* __restrict even,
                                                          const float* __restrict odd, int count) noexcept
{
    if (count < OS::vectorFrames)
    {
        decimateFrom2x (y, even, odd, count);
        return;
    }

    const int whole = count / OS::vectorFrames * OS::vectorFrames;
    decimateFrom2x (y, even, odd, whole);

    if (whole < count)
    {
        float last[(size_t) OS::vectorFrames];
        decimateFrom2x (last, even + whole, odd + whole, OS::vectorFrames);
        std::copy (last, last + (count - whole), y + whole);
    }
}

// The record heads' way up to twice the rate: for each frame j, the point
// halfway between x[j - 14] and x[j - 13] (even) and the sample at x[j - 13]
// (odd), each from a symmetric run of input samples.
__attribute__ ((always_inline)) inline void interpolateRecord (float* __restrict even, float* __restrict odd,
                                                               const float* __restrict x, int count) noexcept
{
    constexpr int evenPairs = filters::recordToEvenPairs;
    constexpr int oddPairs = filters::recordToOddPairs;
    const float* ce = filters::recordToEven;
    const float* co = filters::recordToOdd;

    for (int j = 0; j < count; ++j)
    {
        float sum = ce[0] * (x[j] + x[j - 2 * evenPairs + 1]);

#pragma GCC unroll 16
        for (int i = 1; i < evenPairs; ++i)
            sum += ce[i] * (x[j - i] + x[j - 2 * evenPairs + 1 + i]);

        even[j] = sum;
    }

    for (int j = 0; j < count; ++j)
    {
        float sum = co[0] * (x[j] + x[j - 2 * oddPairs]);

#pragma GCC unroll 16
        for (int i = 1; i < oddPairs; ++i)
            sum += co[i] * (x[j - i] + x[j - 2 * oddPairs + i]);

        odd[j] = sum + co[oddPairs] * x[j - oddPairs];
    }
}

template <typename Line>
__attribute__ ((always_inline)) inline void copyAndSaturate (Line& line, const float* values, int count) noexcept
{
    std::copy (values, values + count, line.now());
    VectorMath::tanhInPlace (line.now(), count);
}

__attribute__ ((target_clones ("avx512f", "avx2", "default")))
void runFourTimes (OS::FourTimes& s, float* values, int count) noexcept
{
    float* x = s.x.now();
    float* e = s.e.now();
    float* o = s.o.now();
    float* q0 = s.tanhQ0.now();
    float* q2 = s.tanhQ2.now();
    std::copy (values, values + count, x);
    const int frames = framesToRun (count);

    // Up to twice the rate.
    interpolateRecord (e, o, x, frames);

    // Up to four times the rate: the points halfway before and after o[j - 1].
    const float c1 = filters::interpolateTo4x[0];
    const float c2 = filters::interpolateTo4x[1];

    for (int j = 0; j < frames; ++j)
    {
        q0[j] = c1 * (o[j - 1] + e[j - 1]) + c2 * (e[j] + o[j - 2]);
        q2[j] = c1 * (e[j] + o[j - 1]) + c2 * (o[j] + e[j - 1]);
    }

    // The four phases through the tanh.
    VectorMath::tanhInPlace (q0, frames);
    VectorMath::tanhInPlace (q2, frames);
    copyAndSaturate (s.tanhO, o, frames);
    copyAndSaturate (s.tanhE, e, frames);

    // Down to twice the rate, two samples per frame: centred on e[j - 2] and
    // on o[j - 2], each with the halfway points on either side.
    const float* te = s.tanhE.now();
    const float* to = s.tanhO.now();
    float* evenW = s.evenW.now();
    float* oddW = s.oddW.now();
    const float d1 = filters::decimateFrom4x[0];
    const float d2 = filters::decimateFrom4x[1];
    const float d3 = filters::decimateFrom4x[2];

    for (int j = 0; j < frames; ++j)
    {
        evenW[j] = 0.5f * te[j - 2] + d1 * (q2[j - 2] + q0[j - 1]) + d2 * (q0[j - 2] + q2[j - 1]) + d3 * (q2[j - 3] + q0[j]);
        oddW[j] = 0.5f * to[j - 2] + d1 * (q0[j - 1] + q2[j - 1]) + d2 * (q2[j - 2] + q0[j]) + d3 * (q0[j - 2] + q2[j]);
    }

    // Down to the sample rate.
    decimateInto (values, evenW, oddW, count);

    s.x.advance (count);
    s.e.advance (count);
    s.o.advance (count);
    s.tanhQ0.advance (count);
    s.tanhQ2.advance (count);
    s.tanhO.advance (count);
    s.tanhE.advance (count);
    s.evenW.advance (count);
    s.oddW.advance (count);
}

__attribute__ ((target_clones ("avx512f", "avx2", "default")))
void runTwoTimes (OS::TwoTimes& s, float* values, int count) noexcept
{
    float* x = s.x.now();
    float* te = s.tanhE.now();
    std::copy (values, values + count, x);
    const int frames = framesToRun (count);

    // Up to twice the rate, through the tanh, and back down: the output of
    // frame j is centred on x[j - 16] (the sample odd[j - 11] of the doubled
    // rate is x[j - 5 - 11]).
    interpolateHalfway (te, x, frames);
    VectorMath::tanhInPlace (te, frames);
    copyAndSaturate (s.tanhX, x, frames);
    decimateInto (values, te, s.tanhX.now() - 5, count);

    s.x.advance (count);
    s.tanhE.advance (count);
    s.tanhX.advance (count);
}

template <typename Chain, void (*run) (Chain&, float*, int) noexcept>
void inPieces (Chain& chain, float* values, int count) noexcept
{
    for (int done = 0; done < count; done += OS::maxFrames)
        run (chain, values + done, std::min (OS::maxFrames, count - done));
}
} // namespace

void OversampledSaturators::reset() noexcept
{
    *this = OversampledSaturators();
}

void OversampledSaturators::saturateRecord (int channel, float* values, int count) noexcept
{
    inPieces<FourTimes, runFourTimes> (record[channel], values, count);
}

void OversampledSaturators::saturateLineA (int channel, float* values, int count) noexcept
{
    inPieces<TwoTimes, runTwoTimes> (lineA[channel], values, count);
}

void OversampledSaturators::saturateLineB (int channel, float* values, int count) noexcept
{
    inPieces<TwoTimes, runTwoTimes> (lineB[channel], values, count);
}
