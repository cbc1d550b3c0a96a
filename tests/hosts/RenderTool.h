#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Runs the built ombrevane-render on a buffer: writes it as a 32-bit float
// WAV, renders it with the given state blob and block size (no tail) and
// reads the result back; `moreOptions` are passed on to the renderer as they
// are. Fails the current test and returns an empty buffer when anything goes
// wrong.
namespace RenderTool
{
juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, double sampleRate,
                                 const juce::MemoryBlock& stateBlob, int blockSize, const juce::File& workFolder,
                                 const juce::StringArray& moreOptions = {});
}
