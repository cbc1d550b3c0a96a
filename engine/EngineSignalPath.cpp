// The processor's signal path over a chunk of frames: the block's settings,
// the engine state copied in and out, and the one place that decides, window
// by window, whether frames run in batches or one at a time.

#include "engine/LoopwrightAudioProcessor.h"
#include "engine/RunLength.h"

#include <algorithm>

LoopwrightAudioProcessor::StageSettings LoopwrightAudioProcessor::beginBlock (const EngineParameters& block) noexcept
{
    StageSettings stages;
    stages.tape = TapeStage::makeBlockSettings (block, currentSampleRate, delayBufferLength);
    stages.spring = SpringStage::makeBlockSettings (block, currentSampleRate, preDelayBuffer.getNumSamples(),
                                                    springLineA.getNumSamples());

    delaySamplesSmoothed.setTargetValue (stages.tape.delayTarget);
    toneCoefficient = stages.tape.toneCoefficient;
    return stages;
}

LoopwrightAudioProcessor::Peaks LoopwrightAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int startSample,
                                                                        int numSamples, int numChannels,
                                                                        const StageSettings& stages, Batching batching) noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    return numChannels >= 2 ? processWindows<2> (channels, startSample, numSamples, stages, batching)
                            : processWindows<1> (channels, startSample, numSamples, stages, batching);
}

template <int numChannels>
LoopwrightAudioProcessor::Peaks LoopwrightAudioProcessor::processWindows (float* const* channels, int startSample,
                                                                          int numSamples, const StageSettings& stages,
                                                                          Batching batching) noexcept
{
    const auto buffers = loopBuffers<numChannels> (channels, startSample);
    auto state = loadLoopState();
    auto& playback = runScratch.playback;
    Peaks peaks;

    for (int done = 0; done < numSamples; done += RunLength::window)
    {
        playback.fill (std::min (RunLength::window, numSamples - done), state.playhead, stages.tape);

        const int batch = batching == Batching::whereverPossible
                            ? RunLength::batchable (playback.shortestDelay, playback.frames, stages.spring,
                                                    buffers.preDelayLength)
                            : 0;

        if (batch == 0)
        {
            peaks.include (EngineLoop::runFrameByFrame (buffers, done, playback, stages, state));
            continue;
        }

        for (int first = 0; first < playback.frames; first += batch)
            peaks.include (EngineLoop::runBatch (buffers, done + first, first, std::min (batch, playback.frames - first),
                                                 stages, state, runScratch));
    }

    storeLoopState (state);
    return peaks;
}

template <int numChannels>
EngineLoop::Buffers<numChannels> LoopwrightAudioProcessor::loopBuffers (float* const* channels, int startSample) noexcept
{
    EngineLoop::Buffers<numChannels> buffers;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        buffers.host[ch] = channels[ch] + startSample;
        buffers.tank[ch] = tankBuffer.getWritePointer (ch);
        buffers.track[ch] = delayBuffer.getWritePointer (ch);
        buffers.preDelay[ch] = preDelayBuffer.getWritePointer (ch);
        buffers.lineA[ch] = springLineA.getWritePointer (ch);
        buffers.lineB[ch] = springLineB.getWritePointer (ch);
    }

    buffers.tapeLength = delayBufferLength;
    buffers.preDelayLength = preDelayBuffer.getNumSamples();
    buffers.springLength = springLineA.getNumSamples();
    return buffers;
}

EngineLoop::LoopState LoopwrightAudioProcessor::loadLoopState() const noexcept
{
    EngineLoop::LoopState state;
    state.playhead = { delaySamplesSmoothed, wowPhase, reelLfoPhase, tapePluckPosition, tapePluckVelocity };
    state.tone = toneState;
    state.exciteFilter = exciteFilterState;
    state.dampA = springDampA;
    state.dampB = springDampB;
    state.tapeWrite = delayWritePosition;
    state.preDelayWrite = preDelayWritePosition;
    state.springWriteA = springWritePositionA;
    state.springWriteB = springWritePositionB;
    return state;
}

void LoopwrightAudioProcessor::storeLoopState (const EngineLoop::LoopState& state) noexcept
{
    delaySamplesSmoothed = state.playhead.delay;
    wowPhase = state.playhead.wowPhase;
    reelLfoPhase = state.playhead.lfoPhase;
    tapePluckPosition = state.playhead.pluckPosition;
    tapePluckVelocity = state.playhead.pluckVelocity;
    toneState = state.tone;
    exciteFilterState = state.exciteFilter;
    springDampA = state.dampA;
    springDampB = state.dampB;
    delayWritePosition = state.tapeWrite;
    preDelayWritePosition = state.preDelayWrite;
    springWritePositionA = state.springWriteA;
    springWritePositionB = state.springWriteB;
}
