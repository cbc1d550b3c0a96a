#pragma once

#include <cstring>

// The saturators of the "HQ" drive quality: the same tanh as the standard
// ones (SaturatorTanh.h), run at a multiple of the sample rate between
// linear-phase low-pass filters (OversamplingFilters.h), so that the harmonics
// the tanh makes above half the sample rate are filtered out instead of
// folding back into the audio. The record heads run at four times the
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
    static constexpr int recordLatency = 26;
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

    // A record head at four times the sample rate. The four samples of frame
    // j are, in time order: a point halfway between two samples of the
    // doubled rate (q0), its sample o (delayed by a frame), the next point
    // halfway (q2) and its halfway point e; e and o are the doubled rate's
    // samples, halfway between input samples and at them.
    struct FourTimes
    {
        Line<27> x;    // the input
        Line<1> e;
        Line<2> o;
        Line<2> tanhQ0;
        Line<3> tanhQ2;
        Line<2> tanhO;
        Line<2> tanhE;
        Line<21> evenW;   // back at twice the rate: the points halfway
        Line<11> oddW;    // and the samples
    };

    // A spring line at twice the sample rate.
    struct TwoTimes
    {
        Line<11> x;
        Line<21> tanhE;
        Line<16> tanhX;
    };

private:
    FourTimes record[maxChannels];
    TwoTimes lineA[maxChannels];
    TwoTimes lineB[maxChannels];
};
