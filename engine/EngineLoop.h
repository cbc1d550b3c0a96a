#pragma once

#include "engine/OversampledSaturators.h"
#include "engine/PlaybackWindow.h"
#include "engine/RunScratch.h"
#include "engine/SpringStage.h"
#include "engine/TapeStage.h"

#include <algorithm>
#include <array>

// The two ways the engine runs both stages over a stretch of frames: in
// batches, where every read of a batch comes before its writes and the
// saturators are evaluated in full-width vectors (the normal way), and frame
// by frame (for stretches that cannot be batched, and as the reference the
// batches are tested against). For the same frames they give the same output.
namespace EngineLoop
{
// The settings of both stages for one block.
struct StageSettings
{
    TapeStage::BlockSettings tape;
    SpringStage::BlockSettings spring;
};

// The largest |input sample| and |output sample| after the spring mix.
struct Peaks
{
    float input = 0.0f;
    float output = 0.0f;

    void include (const Peaks& other) noexcept
    {
        input = std::max (input, other.input);
        output = std::max (output, other.output);
    }
};

// The state of both stages that carries over from frame to frame and from
// block to block; the engine holds it and the loops advance it.
struct LoopState
{
    TapeStage::PlayheadMotion playhead;
    std::array<float, 2> tone {};
    std::array<float, 2> dcPrevious {};   // the DC blocker's last input (a tone filter output)
    std::array<float, 2> dcBlocked {};    // and its last output
    std::array<float, 2> exciteFilter {};
    std::array<float, 2> dampA {};
    std::array<float, 2> dampB {};
    int tapeWrite = 0;
    int preDelayWrite = 0;
    int springWriteA = 0;
    int springWriteB = 0;
};

// Where a chunk reads and writes, channel by channel: the host's samples
// (from the chunk's first frame on), the tank scratch buffer (one chunk
// long) and the rings with their lengths.
template <int numChannels>
struct Buffers
{
    float* host[(size_t) numChannels];
    float* tank[(size_t) numChannels];
    float* track[(size_t) numChannels];
    float* preDelay[(size_t) numChannels];
    float* lineA[(size_t) numChannels];
    float* lineB[(size_t) numChannels];
    int tapeLength;
    int preDelayLength;
    int springLength;
    OversampledSaturators* oversampled;   // the "HQ" saturators' filter lines
};

// Runs the frames of `playback` one at a time, starting at chunk frame
// `firstFrame`.
template <int numChannels>
Peaks runFrameByFrame (const Buffers<numChannels>& buffers, int firstFrame, const PlaybackWindow& playback,
                       const StageSettings& stages, LoopState& state) noexcept;

// Runs `count` frames as one batch, starting at chunk frame `firstFrame` and
// at frame `windowFrame` of `scratch.playback`. The caller has checked with
// RunLength::batchable that they can run as one batch.
template <int numChannels>
Peaks runBatch (const Buffers<numChannels>& buffers, int firstFrame, int windowFrame, int count,
                const StageSettings& stages, LoopState& state, RunScratch& scratch) noexcept;
}
