#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

#include <cstddef>
#include <cstdint>

// The ways outside bytes reach the program, one function each. The libFuzzer
// targets (tests/fuzz/targets) feed them generated inputs; the corpus test
// feeds them every saved input with any compiler. Each returns an empty
// string when the input was handled safely, otherwise what went wrong.
namespace FuzzEntryPoints
{
// Readies `processor` for the entry points: prepared for small blocks, so
// every input can also be heard.
void prepare (LoopwrightAudioProcessor& processor);

// `data` as a state blob a host hands back (setStateInformation); then the
// state is saved again and a block is processed.
juce::String stateBlob (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size);

// `data` as a patch file in the patch folder, stepped to by the patch bar
// (loadPresetFile); then the state is saved again and a block is processed.
juce::String patchFile (LoopwrightAudioProcessor& processor, const juce::File& folder,
                        const uint8_t* data, size_t size);

// `data` as the renderer's command line, one argument per zero-separated
// piece, read the way main() reads argv; every --set that parses is applied.
juce::String renderOptions (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size);
}
