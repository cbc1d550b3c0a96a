#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Small helpers shared by the processor tests.
namespace ProcessorTestUtils
{
// Sets a parameter by ID in its own units, notifying the host side as a
// control would.
inline void setParameter (LoopwrightAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float parameterValue (const LoopwrightAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// Runs `buffer` through the processor in blocks of `blockSize` frames.
inline void processInBlocks (LoopwrightAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int count = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, count);
        processor.processBlock (view, midi);
    }
}
}
