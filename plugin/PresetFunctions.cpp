// The processor's patch functions, handed over to the patch library.

#include "plugin/LoopwrightAudioProcessor.h"

// These getters only forward to presetLibrary; the patch folder is built as a path and is not
// created by them.
juce::File LoopwrightAudioProcessor::getPresetDirectory() const           { return presetLibrary.getDirectory(); }
juce::File LoopwrightAudioProcessor::getLegacyPresetDirectory() const     { return presetLibrary.getLegacyDirectory(); }
juce::Array<juce::File> LoopwrightAudioProcessor::getPresetFiles() const  { return presetLibrary.getFiles(); }
void LoopwrightAudioProcessor::ensureFactoryPresets()                     { presetLibrary.ensureFactoryPresets(); }

// Exact, case-sensitive match on the name without extension, over a fresh listing; File() when
// nothing matches.
juce::File LoopwrightAudioProcessor::findPresetFile (const juce::String& presetName) const
{
    return presetLibrary.findFile (presetName);
}

juce::Result LoopwrightAudioProcessor::loadPresetFile (const juce::File& file)
{
    return presetLibrary.load (file);
}

// The typed name becomes the current patch name only after the file is written.
LoopwrightAudioProcessor::PresetSaveResult LoopwrightAudioProcessor::savePresetNamed (const juce::String& typedName)
{
    return presetLibrary.save (typedName);
}
