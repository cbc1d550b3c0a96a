#include "engine/Engine.h"
#include "engine/EngineLimits.h"

#include <new>

namespace
{
// Sizes a buffer to `channels` x `samples`, keeping the allocation when the
// size is unchanged, and clears it.
void sizeAndClear (juce::AudioBuffer<float>& buffer, int channels, int samples)
{
    buffer.setSize (channels, samples, false, true, false);
    buffer.clear();
}

void freeBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    // A fresh object rather than setSize (0, 0): after a failed allocation
    // JUCE's buffer keeps a stale size and a null block, which setSize would
    // try to clear.
    buffer = juce::AudioBuffer<float>();
}
} // namespace

void Engine::prepare (double sampleRate, int maxBlock, int channels, const EngineParameters& start)
{
    // Until every buffer is allocated the engine stays unprepared and passes
    // audio through: at a rate the tape cannot be built for, and when an
    // allocation fails. Neither reaches the caller as an exception.
    delayBufferLength = 0;

    if (! EngineLimits::canRunAt (sampleRate))
    {
        release();
        return;
    }

    currentSampleRate = sampleRate;

    const int numChannels = juce::jlimit (1, maxChannels, channels);
    const int tapeLength = juce::roundToInt (120.0 * sampleRate) + 4;

    try
    {
        sizeAndClear (delayBuffer, numChannels, tapeLength);
        sizeAndClear (preDelayBuffer, numChannels, juce::roundToInt (0.25 * sampleRate) + 1);
        sizeAndClear (tankBuffer, numChannels, juce::jlimit (1, EngineLimits::largestBlock, maxBlock));
        sizeAndClear (springLineA, numChannels, juce::roundToInt (0.14 * sampleRate) + 1);
        sizeAndClear (springLineB, numChannels, juce::roundToInt (0.14 * sampleRate) + 1);
        sizeAndClear (dryInput, numChannels, tankBuffer.getNumSamples());
        sizeAndClear (effectGains, 1, tankBuffer.getNumSamples());
    }
    catch (const std::bad_alloc&)
    {
        // A buffer whose allocation failed is left half-resized by JUCE; drop
        // them all so the next prepare starts from clean objects.
        release();
        return;
    }

    tapeFramesWritten = 0;
    startFromSilence (start);
    delayBufferLength = tapeLength;
}

void Engine::reset (const EngineParameters& start) noexcept
{
    if (! isPrepared())
        return;

    // After a clear the tape is written from its start onwards, so only its
    // first tapeFramesWritten frames can hold anything.
    for (int ch = 0; ch < delayBuffer.getNumChannels(); ++ch)
        delayBuffer.clear (ch, 0, tapeFramesWritten);

    preDelayBuffer.clear();
    tankBuffer.clear();
    springLineA.clear();
    springLineB.clear();
    tapeFramesWritten = 0;
    startFromSilence (start);
}

void Engine::startFromSilence (const EngineParameters& start) noexcept
{
    loop = {};
    oversampledSaturators.reset();

    const double startDelay = 7.5 * start.tapeDelay() / start.tapeSpeed * currentSampleRate
                            - TapeStage::readAhead (start.oversampledSaturators());
    loop.playhead.delay.reset (currentSampleRate, TapeStage::rampSeconds);
    loop.playhead.delay.setCurrentAndTargetValue (startDelay);

    bypass.prepare (currentSampleRate);
    glide.start (currentSampleRate);
}

void Engine::release() noexcept
{
    freeBuffer (delayBuffer);
    freeBuffer (preDelayBuffer);
    freeBuffer (tankBuffer);
    freeBuffer (springLineA);
    freeBuffer (springLineB);
    freeBuffer (dryInput);
    freeBuffer (effectGains);
    delayBufferLength = 0;
}

Engine::Peaks Engine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters,
                               LiveDeckValues deck) noexcept
{
    return processWith (buffer, parameters, deck, Batching::whereverPossible);
}

Engine::Peaks Engine::processFrameByFrame (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters,
                                           LiveDeckValues deck) noexcept
{
    return processWith (buffer, parameters, deck, Batching::never);
}

Engine::Peaks Engine::processWith (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters,
                                   LiveDeckValues deck, Batching batching) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = juce::jmin (buffer.getNumChannels(), delayBuffer.getNumChannels());

    if (delayBufferLength == 0 || numChannels == 0)
        return {};

    beginBlock (parameters, deck.limited());

    // The spring stage works through a scratch buffer of one announced block,
    // so a longer block is processed in chunks of at most that size. The
    // peaks are the whole block's.
    const int chunkLimit = tankBuffer.getNumSamples();
    const int numSamples = buffer.getNumSamples();
    Peaks blockPeaks;

    for (int start = 0; start < numSamples; start += chunkLimit)
    {
        const int count = juce::jmin (chunkLimit, numSamples - start);
        blockPeaks.include (bypass.isPlayingEffect() ? processChunk (buffer, start, count, numChannels, batching)
                                                     : processChunkWithTrails (buffer, start, count, numChannels, batching));
    }

    tapeFramesWritten = (int) juce::jmin ((juce::int64) delayBufferLength, (juce::int64) tapeFramesWritten + numSamples);
    return blockPeaks;
}

void Engine::beginBlock (const EngineParameters& parameters, const LiveDeckValues& deck) noexcept
{
    StageSettings stages;
    stages.tape = TapeStage::makeBlockSettings (parameters, deck, currentSampleRate, delayBufferLength);
    stages.spring = SpringStage::makeBlockSettings (parameters, currentSampleRate, preDelayBuffer.getNumSamples(),
                                                    springLineA.getNumSamples());

    glide.setTarget (stages);
    loop.playhead.delay.setTargetValue (stages.tape.delayTarget);
}
