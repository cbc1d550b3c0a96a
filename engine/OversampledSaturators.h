#pragma once

#include <cstring>

// The saturators of the "HQ" drive quality: the same tanh as the standard
// ones (SaturatorTanh.h), run at a multiple of the sample rate between
// linear-phase low-pass filters (OversamplingFilters.h), so that the harmonics
// the tanh makes above half the sample rate are filtered out instead of
// folding back into the audio. The record heads run at eight times the
// sample rate, the spring lines (whose inputs are darker and saturate less)
// at twice it.
//
// Each saturator takes a stretch of values in place, frame after frame: the
// output of frame n is the anti-aliased tanh of the input `latency` frames
// earlier, so the loops read their rings that many frames closer to the
// write to keep every echo where it is with the standard saturators. The
// result of a frame never depends on how the frames were split into calls,
// and every instruction set gives the same bits, so the batched and the
// frame-by-frame loops agree.
//
// Everything is sized at compile time: nothing allocates.
class OversampledSaturators
{
public:
    static constexpr int maxChannels = 2;

    // Frames one call works on at most; longer stretches go in pieces.
    static constexpr int maxFrames = 128;

    // Frames in the widest vector the filters run in: a stretch is filtered
    // in whole vectors, which a line of maxFrames has room for.
    static constexpr int vectorFrames = 16;
    static_assert (maxFrames % vectorFrames == 0);

    // Frames between a saturator's input and the output that carries it.
    static constexpr int recordLatency = 35;
    static constexpr int springLatency = 16;

    // Frames after a reset until every output is what it would have been
    // had the saturators been running all along: the longest filter chain
    // reaches back twice its latency.
    static constexpr int settlingFrames = 2 * recordLatency + 1;

    // Forgets every past input (as silence).
    void reset() noexcept;

    // Saturates `count` values in place (any count).
    void saturateRecord (int channel, float* values, int count) noexcept;
    void saturateLineA (int channel, float* values, int count) noexcept;
    void saturateLineB (int channel, float* values, int count) noexcept;

    // A signal at one of the rates, with the frames before the current
    // stretch kept in front of it: now()[-k] is k frames back.
    template <int history>
    struct Line
    {
        alignas (64) float samples[(size_t) (history + maxFrames)] {};

        float* now() noexcept { return samples + history; }

        // After a stretch of `count` frames: its last frames become the history.
        void advance (int count) noexcept { std::memmove (samples, samples + count, sizeof (float) * (size_t) history); }
    };

    // A signal at `rate` times the sample rate, one line per phase: phase p
    // of frame j is sample rate x j + p of that rate.
    template <int rate, int history>
    struct Phases
    {
        Line<history> phase[(size_t) rate];

        // Where the samples `offset` samples of this rate away from sample
        // rate x j lie, for every frame j: at(offset)[j] is that sample.
        template <int offset>
        const float* at() const noexcept
        {
            constexpr int p = ((offset % rate) + rate) % rate;
            return phase[p].samples + history + (offset - p) / rate;
        }

        void advance (int count) noexcept
        {
            for (auto& line : phase)
                line.advance (count);
        }
    };

    // A record head at eight times the sample rate: up through twice and
    // four times the rate, through the tanh, and down the same way.
    struct EightTimes
    {
        Line<32> x;                  // the input
        Phases<2, 3> up2;
        Phases<4, 1> up4;
        Phases<8, 2> saturated;      // at eight times the rate, through the tanh
        Phases<4, 3> down4;
        Phases<2, 32> down2;
    };

    // A spring line at twice the sample rate.
    struct TwoTimes
    {
        Line<11> x;
        Line<21> tanhE;
        Line<16> tanhX;
    };

private:
    EightTimes record[maxChannels];
    TwoTimes lineA[maxChannels];
    TwoTimes lineB[maxChannels];
};
