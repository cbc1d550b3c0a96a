#include "engine/LoopwrightAudioProcessor.h"
#include "state/StateKeys.h"

// Placeholder patch library; the real folder handling replaces it.

juce::File LoopwrightAudioProcessor::getPresetDirectory() const
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library").getChildFile ("Application Support")
        .getChildFile ("Ombrevane").getChildFile ("Presets");
}

juce::File LoopwrightAudioProcessor::getLegacyPresetDirectory() const
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library").getChildFile ("Application Support")
        .getChildFile ("Loopwright").getChildFile ("Presets");
}

juce::Array<juce::File> LoopwrightAudioProcessor::getPresetFiles() const { return {}; }
void LoopwrightAudioProcessor::ensureFactoryPresets() {}
bool LoopwrightAudioProcessor::loadPresetFile (const juce::File&) { return false; }

LoopwrightAudioProcessor::PresetSaveResult LoopwrightAudioProcessor::savePresetNamed (const juce::String&)
{
    return PresetSaveResult::saveFailed;
}
