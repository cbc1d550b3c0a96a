// The engine's signal path over a chunk of frames: where the loops read and
// write, and the one place that decides, window by window, whether frames
// run in batches or one at a time.

#include "engine/Engine.h"
#include "engine/RunLength.h"

#include <algorithm>

Engine::Peaks Engine::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels,
                                    Batching batching) noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    // Any channel past the second is left as it is: the stereo instantiation runs only the first
    // two, and a single channel takes the mono one.
    return numChannels >= 2 ? processWindows<2> (channels, startSample, numSamples, batching)
                            : processWindows<1> (channels, startSample, numSamples, batching);
}

template <int numChannels>
Engine::Peaks Engine::processWindows (float* const* channels, int startSample, int numSamples, Batching batching) noexcept
{
    const auto buffers = loopBuffers<numChannels> (channels, startSample);
    auto& playback = runScratch.playback;
    Peaks peaks;

    // Each pass uses up either the glide's remaining frames (as many as fit in the chunk) or one
    // playback window, and `done` counts the chunk frames used so far.
    for (int done = 0; done < numSamples;)
    {
        // While gliding, the settings differ from frame to frame, so no window can share them.
        // Frames run alone until the glide ends or the chunk does, and `continue` checks again.
        if (glide.isGliding())
        {
            const int count = std::min (glide.framesLeft(), numSamples - done);
            peaks.include (processGlide (buffers, done, count));
            done += count;
            continue;
        }

        const auto& stages = glide.target();
        playback.fill (std::min (RunLength::window, numSamples - done), loop.playhead, stages.tape);

        // A batch length of 0 means one frame at a time, which Batching::never always forces. For
        // example, a 50-frame window with batch 16 runs batches of 16, 16, 16 and 2, at window
        // frames 0, 16, 32 and 48.
        const int batch = batching == Batching::whereverPossible
                            ? RunLength::batchable (playback.shortestDelay, playback.frames, stages.spring,
                                                    buffers.preDelayLength)
                            : 0;

        if (batch == 0)
            peaks.include (EngineLoop::runFrameByFrame (buffers, done, playback, stages, loop));
        else
            for (int first = 0; first < playback.frames; first += batch)
                peaks.include (EngineLoop::runBatch (buffers, done + first, first, std::min (batch, playback.frames - first),
                                                     stages, loop, runScratch));

        done += playback.frames;
    }

    return peaks;
}

template <int numChannels>
Engine::Peaks Engine::processGlide (const EngineLoop::Buffers<numChannels>& buffers, int firstFrame, int count) noexcept
{
    auto& playback = runScratch.playback;
    Peaks peaks;

    for (int i = 0; i < count; ++i)
    {
        // When the glide is about to switch to the HQ saturators, their filter lines are reset
        // first, so they start from silence.
        if (glide.nextFrameStartsOversampling())
            oversampledSaturators.reset();

        const auto stages = glide.nextFrame();
        // A one-frame window, so this frame's playback position follows its own glided tape
        // settings.
        playback.fill (1, loop.playhead, stages.tape);
        peaks.include (EngineLoop::runFrameByFrame (buffers, firstFrame + i, playback, stages, loop));
    }

    return peaks;
}

template <int numChannels>
EngineLoop::Buffers<numChannels> Engine::loopBuffers (float* const* channels, int startSample) noexcept
{
    EngineLoop::Buffers<numChannels> buffers;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Only the host pointers are offset, so the loops index the host in chunk frames. The tank
        // scratch is one chunk long, and the rings are addressed through the loop state's write
        // positions.
        buffers.host[ch] = channels[ch] + startSample;
        buffers.tank[ch] = tankBuffer.getWritePointer (ch);
        buffers.track[ch] = delayBuffer.getWritePointer (ch);
        buffers.preDelay[ch] = preDelayBuffer.getWritePointer (ch);
        buffers.lineA[ch] = springLineA.getWritePointer (ch);
        buffers.lineB[ch] = springLineB.getWritePointer (ch);
    }

    buffers.tapeLength = delayBufferLength;
    buffers.preDelayLength = preDelayBuffer.getNumSamples();
    // Both spring lines were sized alike in prepare, so line A's length serves for both.
    buffers.springLength = springLineA.getNumSamples();
    buffers.oversampled = &oversampledSaturators;
    return buffers;
}
