#pragma once

#include "plugin/LoopwrightAudioProcessor.h"
#include "tools/common/SharedToolOptions.h"

// Applies the shared options to a processor in the order state, patch,
// settings. Each step checks its input and stops at the first problem with a
// one-line message (for a state or a patch, the reason the processor gives
// after reading the file once); call it before prepareToPlay so the engine
// starts from the chosen values without gliding to them.
namespace SharedOptionsApplier
{
juce::Result apply (LoopwrightAudioProcessor& processor, const SharedToolOptions& options);

juce::Result loadStateFile (LoopwrightAudioProcessor& processor, const juce::File& file);
juce::Result loadPatch (LoopwrightAudioProcessor& processor, const juce::String& pathOrName);
juce::Result applySetting (LoopwrightAudioProcessor& processor, const ParameterSetting& setting);

// Checks each setting before anything else is done: its ID names a
// parameter, and its value is one that parameter takes. The first problem,
// in one line; the tools report it as a bad command line.
juce::Result checkSettings (const LoopwrightAudioProcessor& processor, const std::vector<ParameterSetting>& settings);

// A patch argument names a file when it has a folder part, ends in the patch
// extension (PresetFiles::extension) or is an existing file; otherwise it is
// the name of a patch in the patch folder (the factory patches are written
// there first when missing).
juce::File resolvePatchFile (LoopwrightAudioProcessor& processor, const juce::String& pathOrName);

// Turns a command-line path into a file, relative to the working directory.
juce::File fileFromArgument (const juce::String& path);
}
