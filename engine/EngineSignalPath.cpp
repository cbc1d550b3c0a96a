// The engine's signal path over a chunk of frames: where the loops read and
// write, and the one place that decides, window by window, whether frames
// run in batches or one at a time.

#include "engine/Engine.h"
#include "engine/RunLength.h"

#include <algorithm>

Engine::Peaks Engine::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels,
                                    const StageSettings& stages, Batching batching) noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    return numChannels >= 2 ? processWindows<2> (channels, startSample, numSamples, stages, batching)
                            : processWindows<1> (channels, startSample, numSamples, stages, batching);
}

template <int numChannels>
Engine::Peaks Engine::processWindows (float* const* channels, int startSample, int numSamples,
                                      const StageSettings& stages, Batching batching) noexcept
{
    const auto buffers = loopBuffers<numChannels> (channels, startSample);
    auto& playback = runScratch.playback;
    Peaks peaks;

    for (int done = 0; done < numSamples; done += RunLength::window)
    {
        playback.fill (std::min (RunLength::window, numSamples - done), loop.playhead, stages.tape);

        const int batch = batching == Batching::whereverPossible
                            ? RunLength::batchable (playback.shortestDelay, playback.frames, stages.spring,
                                                    buffers.preDelayLength)
                            : 0;

        if (batch == 0)
        {
            peaks.include (EngineLoop::runFrameByFrame (buffers, done, playback, stages, loop));
            continue;
        }

        for (int first = 0; first < playback.frames; first += batch)
            peaks.include (EngineLoop::runBatch (buffers, done + first, first, std::min (batch, playback.frames - first),
                                                 stages, loop, runScratch));
    }

    return peaks;
}

template <int numChannels>
EngineLoop::Buffers<numChannels> Engine::loopBuffers (float* const* channels, int startSample) noexcept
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
    buffers.oversampled = &oversampledSaturators;
    return buffers;
}
