// Both stages over a batch of frames whose reads all come before any of its
// writes (RunLength.h): the tape reads for the whole batch, the one-pole
// filters (the only recursive part), the pre-delay, the tank's sums, then
// every saturator of the batch in full-width vectors, in place in the tape
// and the spring lines. Each step does per sample exactly what the
// frame-by-frame loop does, so the output is the same.
//
// A batch goes in stretches that end before any ring position wraps round,
// so that within a stretch every ring is read and written contiguously.

#include "engine/EngineLoop.h"
#include "engine/RingIndex.h"
#include "engine/VectorMath.h"

#include <cstdint>
#include <cstring>

namespace
{
using namespace EngineLoop;

// |sample| as the bit pattern of a float without its sign. Such patterns
// are ordered as the values are, so the largest |sample| of a stretch is an
// integer maximum, which compiles to vector code.
__attribute__ ((always_inline)) inline int32_t magnitudeBits (float sample) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &sample, sizeof bits);
    return bits & 0x7fffffff;
}

__attribute__ ((always_inline)) inline float magnitudeOf (int32_t bits) noexcept
{
    float magnitude;
    std::memcpy (&magnitude, &bits, sizeof magnitude);
    return magnitude;
}

// Where a stretch reads and writes each ring.
struct RingPositions
{
    int tapeWrite;
    int lineAWrite;
    int lineBWrite;
    int lineARead;
    int lineBRead;
    int preDelayWrite;
    int preDelayRead;
};

template <int numChannels>
__attribute__ ((always_inline)) inline RingPositions ringPositions (const LoopState& state, const Buffers<numChannels>& buffers,
                                                                    const SpringStage::BlockSettings& spring) noexcept
{
    return { state.tapeWrite,
             state.springWriteA,
             state.springWriteB,
             RingIndex::behind (state.springWriteA, spring.lengthA, buffers.springLength),
             RingIndex::behind (state.springWriteB, spring.lengthB, buffers.springLength),
             state.preDelayWrite,
             RingIndex::behind (state.preDelayWrite, spring.preDelaySamples, buffers.preDelayLength) };
}

// Frames until the first ring position reaches the end of its ring.
template <int numChannels>
__attribute__ ((always_inline)) inline int framesBeforeAnyWrap (const RingPositions& at, const Buffers<numChannels>& buffers) noexcept
{
    const int springLength = buffers.springLength;
    const int preDelayLength = buffers.preDelayLength;

    return std::min ({ buffers.tapeLength - at.tapeWrite,
                       springLength - at.lineAWrite, springLength - at.lineBWrite,
                       springLength - at.lineARead, springLength - at.lineBRead,
                       preDelayLength - at.preDelayWrite, preDelayLength - at.preDelayRead });
}

// Where the playback head reads in each frame of the stretch.
__attribute__ ((always_inline)) inline void findReadPositions (RunScratch& scratch, const double* delays, int count,
                                                               int tapeWrite, int tapeLength) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto read = TapeStage::readPosition (tapeWrite + i, delays[i], tapeLength);
        scratch.readIndex0[i] = read.index0;
        scratch.readIndex1[i] = read.index1;
        scratch.readFraction[i] = read.fraction;
    }
}

// One channel's clean input; returns its peak.
__attribute__ ((always_inline)) inline float cleanInput (float* __restrict input, const float* __restrict host, int count) noexcept
{
    int32_t peak = 0;

    for (int i = 0; i < count; ++i)
    {
        input[i] = TapeStage::sanitiseInput (host[i]);
        peak = std::max (peak, magnitudeBits (input[i]));
    }

    return magnitudeOf (peak);
}

// Frame by frame, for every channel: what the playback head reads, the tape
// mix (left in the host buffer for the spring stage), and the one-pole
// filters of both stages: the tone filter with the DC blocker after it, the Excite filter and the
// springs' damping (fed straight from the lines). The filters are the only
// recursive part of the batch; run together, their chains overlap, and the
// reads and sums fill the time the chains leave.
template <int numChannels>
__attribute__ ((always_inline)) inline void playAndFilter (RunScratch& scratch, const Buffers<numChannels>& buffers,
                                                           float* const* host, const float* const* fromLineA,
                                                           const float* const* fromLineB, int count,
                                                           const StageSettings& stages, LoopState& state) noexcept
{
    const auto tape = stages.tape;
    const float exciteCoefficient = stages.spring.exciteCoefficient;
    const float dampCoefficient = stages.spring.dampCoefficient;
    const float* track[(size_t) numChannels];
    auto tone = state.tone;
    auto dcPrevious = state.dcPrevious;
    auto dcBlocked = state.dcBlocked;
    auto excite = state.exciteFilter;
    auto dampA = state.dampA;
    auto dampB = state.dampB;

    for (int ch = 0; ch < numChannels; ++ch)
        track[ch] = buffers.track[ch];

    for (int i = 0; i < count; ++i)
    {
        const TapeStage::ReadPosition read { scratch.readIndex0[i], scratch.readIndex1[i], scratch.readFraction[i] };

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float tapeOut = TapeStage::readTape (track[ch], read);
            const float tapeMix = TapeStage::mixOutput (tape, tapeOut, scratch.input[ch][i]);
            host[ch][i] = tapeMix;
            const float toned = TapeStage::filterTone (tape, tone[(size_t) ch], tapeOut);
            scratch.fedBack[ch][i] = TapeStage::blockDc (tape, dcPrevious[(size_t) ch], dcBlocked[(size_t) ch], toned);
            scratch.excited[ch][i] = onePole (excite[(size_t) ch], tapeMix, exciteCoefficient);
            scratch.dampedA[ch][i] = onePole (dampA[(size_t) ch], fromLineA[ch][i], dampCoefficient);
            scratch.dampedB[ch][i] = onePole (dampB[(size_t) ch], fromLineB[ch][i], dampCoefficient);
        }
    }

    state.tone = tone;
    state.dcPrevious = dcPrevious;
    state.dcBlocked = dcBlocked;
    state.exciteFilter = excite;
    state.dampA = dampA;
    state.dampB = dampB;
}

// One channel's record-head inputs, from its clean input and what the loop
// feeds back.
__attribute__ ((always_inline)) inline void prepareRecording (float* __restrict recordInputs, const float* __restrict input,
                                                              const float* __restrict fedBack, int count,
                                                              const TapeStage::BlockSettings tape) noexcept
{
    for (int i = 0; i < count; ++i)
        recordInputs[i] = TapeStage::recordInput (tape, input[i], fedBack[i]);
}

// One channel's pre-delay: the Excite filter's output goes into the ring at
// `ringWrite`, and the tank reads (into `tank`) the ring `delay` samples
// behind each frame's write. For the first `delay` frames that is a sample
// from before the stretch, at `ringRead`, read before the stretch writes
// anything; later frames read what frame i - delay wrote.
__attribute__ ((always_inline)) inline void runPreDelay (const float* __restrict excited, float* ringWrite,
                                                         const float* ringRead, float* __restrict tank, int count,
                                                         const SpringStage::BlockSettings spring) noexcept
{
    const int delay = spring.preDelaySamples;
    const int fromBefore = std::min (count, delay);

    for (int i = 0; i < fromBefore; ++i)
        tank[i] = ringRead[i];

    for (int i = 0; i < count; ++i)
        ringWrite[i] = SpringStage::excitation (spring, excited[i]);

    for (int i = fromBefore; i < count; ++i)
        tank[i] = ringWrite[i - delay];
}

// One channel's tank: the spring lines' inputs from the damped line outputs
// and the pre-delayed excitation, the tank's output (left in the tank
// buffer) and the spring mix into the host buffer. Returns the output peak.
__attribute__ ((always_inline)) inline float runTank (float* __restrict lineAInputs, float* __restrict lineBInputs,
                                                      const float* __restrict dampedA, const float* __restrict dampedB,
                                                      float* __restrict tank, float* __restrict host, int count,
                                                      const SpringStage::BlockSettings spring) noexcept
{
    int32_t peak = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto frame = SpringStage::tankFrame (spring, dampedA[i], dampedB[i], tank[i]);
        lineAInputs[i] = frame.lineAInput;
        lineBInputs[i] = frame.lineBInput;
        tank[i] = frame.output;
        host[i] = SpringStage::mixOutput (spring, host[i], frame.output);
        peak = std::max (peak, magnitudeBits (host[i]));
    }

    return magnitudeOf (peak);
}

// One channel's saturators, in place where the stretch writes: the record
// head's values in the tape (then scaled by the saturation norm), the
// springs' in their lines.
__attribute__ ((always_inline)) inline void saturate (float* __restrict track, float* __restrict lineA,
                                                      float* __restrict lineB, int count, float saturationNorm) noexcept
{
    VectorMath::tanhInPlace (track, count);
    VectorMath::tanhInPlace (lineA, count);
    VectorMath::tanhInPlace (lineB, count);

    for (int i = 0; i < count; ++i)
        track[i] *= saturationNorm;
}

// The same with the "HQ" saturators of channel `ch`.
__attribute__ ((always_inline)) inline void saturateOversampled (OversampledSaturators& saturators, int ch, float* __restrict track,
                                                                 float* __restrict lineA, float* __restrict lineB, int count,
                                                                 float saturationNorm) noexcept
{
    saturators.saturateRecord (ch, track, count);
    saturators.saturateLineA (ch, lineA, count);
    saturators.saturateLineB (ch, lineB, count);

    for (int i = 0; i < count; ++i)
        track[i] *= saturationNorm;
}

// A stretch of `count` frames in which no ring position wraps round.
template <int numChannels>
__attribute__ ((always_inline)) inline Peaks runStretch (const Buffers<numChannels>& buffers, const RingPositions& at,
                                                         int firstFrame, const double* delays, int count,
                                                         const StageSettings& stages, LoopState& state,
                                                         RunScratch& scratch) noexcept
{
    const auto& spring = stages.spring;
    float* host[(size_t) numChannels];
    const float* fromLineA[(size_t) numChannels];
    const float* fromLineB[(size_t) numChannels];
    Peaks peaks;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        host[ch] = buffers.host[ch] + firstFrame;
        fromLineA[ch] = buffers.lineA[ch] + at.lineARead;
        fromLineB[ch] = buffers.lineB[ch] + at.lineBRead;
    }

    // Every read of the stretch, the tape mix and the filters of both stages.
    findReadPositions (scratch, delays, count, at.tapeWrite, buffers.tapeLength);

    for (int ch = 0; ch < numChannels; ++ch)
        peaks.input = std::max (peaks.input, cleanInput (scratch.input[ch], host[ch], count));

    playAndFilter<numChannels> (scratch, buffers, host, fromLineA, fromLineB, count, stages, state);

    // Every write of the stretch: the saturators' inputs where they are
    // written, then the saturators themselves.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* track = buffers.track[ch] + at.tapeWrite;
        float* lineA = buffers.lineA[ch] + at.lineAWrite;
        float* lineB = buffers.lineB[ch] + at.lineBWrite;
        float* tank = buffers.tank[ch] + firstFrame;

        prepareRecording (track, scratch.input[ch], scratch.fedBack[ch], count, stages.tape);
        runPreDelay (scratch.excited[ch], buffers.preDelay[ch] + at.preDelayWrite, buffers.preDelay[ch] + at.preDelayRead,
                     tank, count, spring);
        peaks.output = std::max (peaks.output, runTank (lineA, lineB, scratch.dampedA[ch], scratch.dampedB[ch], tank,
                                                        host[ch], count, spring));
        if (stages.tape.oversampled)
            saturateOversampled (*buffers.oversampled, ch, track, lineA, lineB, count, stages.tape.saturationNorm);
        else
            saturate (track, lineA, lineB, count, stages.tape.saturationNorm);
    }

    state.tapeWrite = RingIndex::advanceBy (state.tapeWrite, count, buffers.tapeLength);
    state.springWriteA = RingIndex::advanceBy (state.springWriteA, count, buffers.springLength);
    state.springWriteB = RingIndex::advanceBy (state.springWriteB, count, buffers.springLength);
    state.preDelayWrite = RingIndex::advanceBy (state.preDelayWrite, count, buffers.preDelayLength);
    return peaks;
}

template <int numChannels>
__attribute__ ((always_inline)) inline Peaks runBatchWith (const Buffers<numChannels>& buffers, int firstFrame, int windowFrame,
                                                           int count, const StageSettings& stages, LoopState& state,
                                                           RunScratch& scratch) noexcept
{
    Peaks peaks;

    for (int done = 0; done < count;)
    {
        const auto at = ringPositions (state, buffers, stages.spring);
        const int stretch = std::min (count - done, framesBeforeAnyWrap (at, buffers));
        peaks.include (runStretch (buffers, at, firstFrame + done, scratch.playback.delays + windowFrame + done, stretch,
                                   stages, state, scratch));
        done += stretch;
    }

    return peaks;
}

// The batch is built for AVX-512, for AVX2 and for plain x86-64, and the
// loader picks the best the processor runs when the program loads. Every
// build rounds each operation the same way (no fused multiply-adds; see
// CMakeLists.txt), so all of them give the frame-by-frame loop's output.
__attribute__ ((target_clones ("avx512f", "avx2", "default")))
Peaks runMonoBatch (const Buffers<1>& buffers, int firstFrame, int windowFrame, int count, const StageSettings& stages,
                    LoopState& state, RunScratch& scratch) noexcept
{
    return runBatchWith<1> (buffers, firstFrame, windowFrame, count, stages, state, scratch);
}

__attribute__ ((target_clones ("avx512f", "avx2", "default")))
Peaks runStereoBatch (const Buffers<2>& buffers, int firstFrame, int windowFrame, int count, const StageSettings& stages,
                      LoopState& state, RunScratch& scratch) noexcept
{
    return runBatchWith<2> (buffers, firstFrame, windowFrame, count, stages, state, scratch);
}
} // namespace

namespace EngineLoop
{
template <>
Peaks runBatch<1> (const Buffers<1>& buffers, int firstFrame, int windowFrame, int count, const StageSettings& stages,
                   LoopState& state, RunScratch& scratch) noexcept
{
    return runMonoBatch (buffers, firstFrame, windowFrame, count, stages, state, scratch);
}

template <>
Peaks runBatch<2> (const Buffers<2>& buffers, int firstFrame, int windowFrame, int count, const StageSettings& stages,
                   LoopState& state, RunScratch& scratch) noexcept
{
    return runStereoBatch (buffers, firstFrame, windowFrame, count, stages, state, scratch);
}
} // namespace EngineLoop
