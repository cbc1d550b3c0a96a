// The oversampled saturators, written as polyphase filters: each signal at
// twice, four or eight times the sample rate is kept as one array per phase, so
// every filter tap reads a contiguous run of frames and a stretch of frames
// is filtered in full-width vectors. Each output is a sum taken in a fixed
// order, the same for a stretch of one frame as for a stretch of a hundred.

#include "engine/OversampledSaturators.h"
#include "engine/OversamplingFilters.h"
#include "engine/VectorMath.h"

#include <algorithm>
#include <utility>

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

// ---------------------------------------------------------------------------
// The record heads at eight times the rate. Each stage writes every phase of
// its rate for every frame, each phase a sum of the phases before it at
// fixed offsets (Phases::at), so every sum runs over a stretch of frames in
// vectors.

// Twice the rate from the sample rate through the 65-tap edge filter: the
// output's phase 0 of frame j is the sample of twice the rate 32 samples
// (16 frames) behind 2j, phase 1 the one 31 behind 2j + 1, from the input
// samples x[j - 32] to x[j].
template <size_t... t>
__attribute__ ((always_inline)) inline void edgeUp (OS::Phases<2, 3>& out, const float* __restrict x, int count,
                                                    std::index_sequence<t...>) noexcept
{
    const float* h = filters::recordEdge;
    float* __restrict even = out.phase[0].now();
    float* __restrict odd = out.phase[1].now();

    // Even taps: 16 mirrored pairs and the centre; odd taps: 16 pairs.
    for (int j = 0; j < count; ++j)
    {
        float sum = h[32] * x[j - 16];
        ((sum += h[2 * t] * (x[j - (int) t] + x[j - 32 + (int) t])), ...);
        even[j] = 2.0f * sum;
    }

    for (int j = 0; j < count; ++j)
    {
        float sum = 0.0f;
        ((sum += h[2 * t + 1] * (x[j - (int) t] + x[j - 31 + (int) t])), ...);
        odd[j] = 2.0f * sum;
    }
}

// Up from `rate` to twice it through a half-band interpolator of `pairs`
// taps (doubled, as interpolators take them), `lag` samples of `rate` late:
// the output's even samples are the input's, its odd ones the points halfway.
template <int lag, int pairs, int q, int rate, int inHistory, int outHistory, size_t... i>
__attribute__ ((always_inline)) inline void upPhase (const OS::Phases<rate, inHistory>& in, OS::Phases<2 * rate, outHistory>& out,
                                                     const float* c, int count, std::index_sequence<i...>) noexcept
{
    constexpr int base = q / 2 - lag;
    float* __restrict y = out.phase[q].now();

    if constexpr (q % 2 == 0)
    {
        const float* from = in.template at<base>();
        std::copy (from, from + count, y);
    }
    else
    {
        const float* lower[] = { in.template at<base - (int) i>()... };
        const float* upper[] = { in.template at<base + 1 + (int) i>()... };

        for (int j = 0; j < count; ++j)
        {
            float sum = 0.0f;
            ((sum += c[i] * (lower[i][j] + upper[i][j])), ...);
            y[j] = sum;
        }
    }
}

template <int lag, int pairs, int rate, int inHistory, int outHistory, size_t... q>
__attribute__ ((always_inline)) inline void upHalfband (const OS::Phases<rate, inHistory>& in, OS::Phases<2 * rate, outHistory>& out,
                                                        const float* c, int count, std::index_sequence<q...>) noexcept
{
    (upPhase<lag, pairs, (int) q> (in, out, c, count, std::make_index_sequence<(size_t) pairs>()), ...);
}

// Down from twice `rate` to `rate` through a half-band decimator of `pairs`
// taps: the output's phase p is centred on the input's sample 2p - lag.
template <int lag, int pairs, int p, int rate, int inHistory, int outHistory, size_t... i>
__attribute__ ((always_inline)) inline void downPhase (const OS::Phases<2 * rate, inHistory>& in, OS::Phases<rate, outHistory>& out,
                                                       const float* c, int count, std::index_sequence<i...>) noexcept
{
    constexpr int centre = 2 * p - lag;
    const float* middle = in.template at<centre>();
    const float* lower[] = { in.template at<centre - 1 - 2 * (int) i>()... };
    const float* upper[] = { in.template at<centre + 1 + 2 * (int) i>()... };
    float* __restrict y = out.phase[p].now();

    for (int j = 0; j < count; ++j)
    {
        float sum = 0.5f * middle[j];
        ((sum += c[i] * (lower[i][j] + upper[i][j])), ...);
        y[j] = sum;
    }
}

template <int lag, int pairs, int rate, int inHistory, int outHistory, size_t... p>
__attribute__ ((always_inline)) inline void downHalfband (const OS::Phases<2 * rate, inHistory>& in, OS::Phases<rate, outHistory>& out,
                                                          const float* c, int count, std::index_sequence<p...>) noexcept
{
    (downPhase<lag, pairs, (int) p> (in, out, c, count, std::make_index_sequence<(size_t) pairs>()), ...);
}

// Back to the sample rate from twice it through the 65-tap edge filter:
// the output of frame j is centred on the sample 31 behind 2j, from the
// samples 2j - 63 to 2j + 1.
template <size_t... k>
__attribute__ ((always_inline)) inline void edgeDown (float* __restrict y, const OS::Phases<2, 32>& in, int count,
                                                      std::index_sequence<k...>) noexcept
{
    const float* h = filters::recordEdge;
    const float* middle = in.at<-31>();
    const float* newer[] = { in.at<1 - (int) k>()... };
    const float* older[] = { in.at<(int) k - 63>()... };

    for (int j = 0; j < count; ++j)
    {
        float sum = h[32] * middle[j];
        ((sum += h[k] * (newer[k][j] + older[k][j])), ...);
        y[j] = sum;
    }
}

// The 11-tap half-band, doubled for interpolating (exactly: a factor of 2).
constexpr float interpolateWith11Taps[filters::halfBand11Pairs] = {
    2.0f * filters::halfBand11[0], 2.0f * filters::halfBand11[1], 2.0f * filters::halfBand11[2]
};

__attribute__ ((target_clones ("avx512f", "avx2", "default")))
void runEightTimes (OS::EightTimes& s, float* values, int count) noexcept
{
    std::copy (values, values + count, s.x.now());
    const int frames = framesToRun (count);

    // Up: the edge filter to twice the rate (16 frames late), the 11-tap
    // half-band to four times (3 samples of twice the rate late), the 7-tap
    // one to eight times (2 samples of four times the rate late).
    edgeUp (s.up2, s.x.now(), frames, std::make_index_sequence<16>());
    upHalfband<3, filters::halfBand11Pairs> (s.up2, s.up4, interpolateWith11Taps, frames, std::make_index_sequence<4>());
    upHalfband<2, filters::halfBand7Pairs> (s.up4, s.saturated, filters::halfBand7, frames, std::make_index_sequence<8>());

    for (auto& phase : s.saturated.phase)
        VectorMath::tanhInPlace (phase.now(), frames);

    // Down: the 11-tap half-band to four times the rate and again to twice
    // it (4 samples of each faster rate late), the edge filter back to the
    // sample rate (31 samples of twice the rate late). In all, 35 frames.
    downHalfband<4, filters::halfBand11Pairs> (s.saturated, s.down4, filters::halfBand11, frames, std::make_index_sequence<4>());
    downHalfband<4, filters::halfBand11Pairs> (s.down4, s.down2, filters::halfBand11, frames, std::make_index_sequence<2>());

    float out[(size_t) OS::maxFrames];
    edgeDown (out, s.down2, frames, std::make_index_sequence<32>());
    std::copy (out, out + count, values);

    s.x.advance (count);
    s.up2.advance (count);
    s.up4.advance (count);
    s.saturated.advance (count);
    s.down4.advance (count);
    s.down2.advance (count);
}

template <typename Line>
__attribute__ ((always_inline)) inline void copyAndSaturate (Line& line, const float* values, int count) noexcept
{
    std::copy (values, values + count, line.now());
    VectorMath::tanhInPlace (line.now(), count);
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
    inPieces<EightTimes, runEightTimes> (record[channel], values, count);
}

void OversampledSaturators::saturateLineA (int channel, float* values, int count) noexcept
{
    inPieces<TwoTimes, runTwoTimes> (lineA[channel], values, count);
}

void OversampledSaturators::saturateLineB (int channel, float* values, int count) noexcept
{
    inPieces<TwoTimes, runTwoTimes> (lineB[channel], values, count);
}
