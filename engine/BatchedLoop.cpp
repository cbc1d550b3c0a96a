// Both stages over a batch of frames whose reads all come before any of its
// writes (RunLength.h): the tape reads for the whole batch, the one-pole
// filters (the only recursive part), the pre-delay, the tank's sums, then
// every saturator of the batch in full-width vectors written straight into
// the tape and the spring lines. Each step does per sample exactly what the
// frame-by-frame loop does, so the output is the same.

#include "engine/EngineLoop.h"
#include "engine/RingIndex.h"
#include "engine/VectorMath.h"

#include <cstdint>
#include <cstring>

namespace
{
using namespace EngineLoop;
using Layout = RunScratch::SaturatorLayout;

// The largest |sample|. Without their sign bits the bit patterns of floats
// are ordered as their values are, so this is an integer maximum, which
// compiles to vector code.
__attribute__ ((always_inline)) inline float peakOf (const float* samples, int count) noexcept
{
    int32_t largest = 0;

    for (int i = 0; i < count; ++i)
    {
        int32_t bits;
        std::memcpy (&bits, samples + i, sizeof bits);
        largest = std::max (largest, bits & 0x7fffffff);
    }

    float peak;
    std::memcpy (&peak, &largest, sizeof peak);
    return peak;
}

// `count` samples of a ring from `start` on, wrapping at its end.
__attribute__ ((always_inline)) inline void copyFromRing (float* destination, const float* ring, int start, int count, int ringLength) noexcept
{
    const int beforeEnd = std::min (count, ringLength - start);
    std::memcpy (destination, ring + start, (size_t) beforeEnd * sizeof (float));
    std::memcpy (destination + beforeEnd, ring, (size_t) (count - beforeEnd) * sizeof (float));
}

__attribute__ ((always_inline)) inline void copyToRing (float* ring, int start, const float* source, int count, int ringLength) noexcept
{
    const int beforeEnd = std::min (count, ringLength - start);
    std::memcpy (ring + start, source, (size_t) beforeEnd * sizeof (float));
    std::memcpy (ring, source + beforeEnd, (size_t) (count - beforeEnd) * sizeof (float));
}

// Where the playback head reads in each frame of the batch.
__attribute__ ((always_inline)) inline void findReadPositions (RunScratch& scratch, const double* delays, int count,
                                                               int tapeWrite, int tapeLength) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto read = TapeStage::readPosition (RingIndex::advanceBy (tapeWrite, i, tapeLength), delays[i], tapeLength);
        scratch.readIndex0[i] = read.index0;
        scratch.readIndex1[i] = read.index1;
        scratch.readFraction[i] = read.fraction;
    }
}

// What the playback head reads on one track in each frame of the batch.
__attribute__ ((always_inline)) inline void readTrack (float* __restrict tapeOut, const float* __restrict track,
                                                       const RunScratch& scratch, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        tapeOut[i] = TapeStage::readTape (track, { scratch.readIndex0[i], scratch.readIndex1[i], scratch.readFraction[i] });
}

// One channel's clean input, and the tape mix left in the host buffer for
// the spring stage.
__attribute__ ((always_inline)) inline void mixTape (RunScratch& scratch, int channel, float* host, int count, const TapeStage::BlockSettings tape) noexcept
{
    const float* tapeOut = scratch.tapeOut[channel];
    float* input = scratch.input[channel];

    for (int i = 0; i < count; ++i)
        input[i] = TapeStage::sanitiseInput (host[i]);

    for (int i = 0; i < count; ++i)
        host[i] = TapeStage::mixOutput (tape, tapeOut[i], input[i]);
}

// The one-pole filters of both stages, frame by frame: the tone filter, the
// Excite filter and the springs' damping. They are the only recursive part;
// run together, their chains overlap.
template <int numChannels>
__attribute__ ((always_inline)) inline void runFilters (RunScratch& scratch, float* const* tapeMix, int count, const StageSettings& stages,
                 LoopState& state) noexcept
{
    const float toneCoefficient = stages.tape.toneCoefficient;
    const float exciteCoefficient = stages.spring.exciteCoefficient;
    const float dampCoefficient = stages.spring.dampCoefficient;
    auto tone = state.tone;
    auto excite = state.exciteFilter;
    auto dampA = state.dampA;
    auto dampB = state.dampB;

    for (int i = 0; i < count; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            scratch.toned[ch][i] = onePole (tone[(size_t) ch], scratch.tapeOut[ch][i], toneCoefficient);
            scratch.excited[ch][i] = onePole (excite[(size_t) ch], tapeMix[ch][i], exciteCoefficient);
            scratch.dampedA[ch][i] = onePole (dampA[(size_t) ch], scratch.fromLineA[ch][i], dampCoefficient);
            scratch.dampedB[ch][i] = onePole (dampB[(size_t) ch], scratch.fromLineB[ch][i], dampCoefficient);
        }
    }

    state.tone = tone;
    state.exciteFilter = excite;
    state.dampA = dampA;
    state.dampB = dampB;
}

// One channel's record-head inputs, from its clean input and its tone filter.
__attribute__ ((always_inline)) inline void prepareRecording (RunScratch& scratch, const Layout& saturators, int channel, int count,
                       const TapeStage::BlockSettings tape) noexcept
{
    float* recordInputs = scratch.saturators + saturators.recordHead (channel);
    const float* input = scratch.input[channel];
    const float* toned = scratch.toned[channel];

    for (int i = 0; i < count; ++i)
        recordInputs[i] = TapeStage::recordInput (tape, input[i], toned[i]);
}

// One channel's pre-delay: what the Excite filter writes into the ring, and
// what the tank reads from it (into the tank buffer). Frame i reads the ring
// `delay` samples behind its own write: for i < delay that is a sample from
// before the batch, read before the batch writes anything; later frames read
// what frame i - delay wrote. A batch no longer than the ring writes each
// slot once.
__attribute__ ((always_inline)) inline void runPreDelay (RunScratch& scratch, int channel, float* ring, int ringLength, float* tank, int count,
                  const SpringStage::BlockSettings spring, int write) noexcept
{
    float* excitation = scratch.excited[channel];

    for (int i = 0; i < count; ++i)
        excitation[i] = SpringStage::excitation (spring, excitation[i]);

    const int delay = spring.preDelaySamples;
    const int fromRing = std::min (count, delay);
    copyFromRing (tank, ring, RingIndex::behind (write, delay, ringLength), fromRing, ringLength);
    std::memcpy (tank + fromRing, excitation, (size_t) (count - fromRing) * sizeof (float));
    copyToRing (ring, write, excitation, count, ringLength);
}

// One channel's tank: the spring lines' inputs from the damped line outputs
// and the pre-delayed excitation, the tank's output (left in the tank
// buffer) and the spring mix into the host buffer.
__attribute__ ((always_inline)) inline void runTank (RunScratch& scratch, const Layout& saturators, int channel, float* tank, float* host, int count,
              const SpringStage::BlockSettings spring) noexcept
{
    float* lineAInputs = scratch.saturators + saturators.lineA (channel);
    float* lineBInputs = scratch.saturators + saturators.lineB (channel);
    const float* dampedA = scratch.dampedA[channel];
    const float* dampedB = scratch.dampedB[channel];

    for (int i = 0; i < count; ++i)
    {
        const auto frame = SpringStage::tankFrame (spring, dampedA[i], dampedB[i], tank[i]);
        lineAInputs[i] = frame.lineAInput;
        lineBInputs[i] = frame.lineBInput;
        tank[i] = frame.output;
        host[i] = SpringStage::mixOutput (spring, host[i], frame.output);
    }
}

// Every saturator of the batch at once, written into the tape and the lines
// where the batch's frames write.
template <int numChannels>
__attribute__ ((always_inline)) inline void recordBatch (RunScratch& scratch, const Layout& saturators, const Buffers<numChannels>& buffers, int count,
                  float saturationNorm, LoopState& state) noexcept
{
    VectorMath::tanhInPlace (scratch.saturators, saturators.size());

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* recorded = scratch.saturators + saturators.recordHead (ch);

        for (int i = 0; i < count; ++i)
            recorded[i] *= saturationNorm;

        copyToRing (buffers.track[ch], state.tapeWrite, recorded, count, buffers.tapeLength);
        copyToRing (buffers.lineA[ch], state.springWriteA, scratch.saturators + saturators.lineA (ch), count, buffers.springLength);
        copyToRing (buffers.lineB[ch], state.springWriteB, scratch.saturators + saturators.lineB (ch), count, buffers.springLength);
    }

    state.tapeWrite = RingIndex::advanceBy (state.tapeWrite, count, buffers.tapeLength);
    state.springWriteA = RingIndex::advanceBy (state.springWriteA, count, buffers.springLength);
    state.springWriteB = RingIndex::advanceBy (state.springWriteB, count, buffers.springLength);
}

template <int numChannels>
__attribute__ ((always_inline)) inline Peaks runBatchWith (const Buffers<numChannels>& buffers, int firstFrame, int windowFrame,
                                                           int count, const StageSettings& stages, LoopState& state,
                                                           RunScratch& scratch) noexcept
{
    const auto& spring = stages.spring;
    const Layout saturators { numChannels, count };
    float* host[(size_t) numChannels];
    Peaks peaks;

    for (int ch = 0; ch < numChannels; ++ch)
        host[ch] = buffers.host[ch] + firstFrame;

    // Tape stage: every read of the batch, and the tape mix.
    findReadPositions (scratch, scratch.playback.delays + windowFrame, count, state.tapeWrite, buffers.tapeLength);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        readTrack (scratch.tapeOut[ch], buffers.track[ch], scratch, count);
        mixTape (scratch, ch, host[ch], count, stages.tape);
        peaks.input = std::max (peaks.input, peakOf (scratch.input[ch], count));
    }

    // Spring stage: every read of the lines, then the filters of both stages.
    const int readA = RingIndex::behind (state.springWriteA, spring.lengthA, buffers.springLength);
    const int readB = RingIndex::behind (state.springWriteB, spring.lengthB, buffers.springLength);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        copyFromRing (scratch.fromLineA[ch], buffers.lineA[ch], readA, count, buffers.springLength);
        copyFromRing (scratch.fromLineB[ch], buffers.lineB[ch], readB, count, buffers.springLength);
    }

    runFilters<numChannels> (scratch, host, count, stages, state);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        prepareRecording (scratch, saturators, ch, count, stages.tape);
        runPreDelay (scratch, ch, buffers.preDelay[ch], buffers.preDelayLength, buffers.tank[ch] + firstFrame, count,
                     spring, state.preDelayWrite);
        runTank (scratch, saturators, ch, buffers.tank[ch] + firstFrame, host[ch], count, spring);
        peaks.output = std::max (peaks.output, peakOf (host[ch], count));
    }

    state.preDelayWrite = RingIndex::advanceBy (state.preDelayWrite, count, buffers.preDelayLength);

    // Every write of the batch.
    recordBatch (scratch, saturators, buffers, count, stages.tape.saturationNorm, state);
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
