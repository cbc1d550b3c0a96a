/*
 * Saves and restores the processor's state straight through its AudioProcessorValueTreeState, and
 * reads or writes front-panel root properties on that tree, with no locking or value checks of its
 * own.
 */
#include "engine/LoopwrightAudioProcessor.h"
#include "state/StateKeys.h"

void LoopwrightAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (! state.isValid())
        return;

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void LoopwrightAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // A blob whose root tag differs from the live tree's type is ignored, and the state stays as
    // it was.
    if (xml != nullptr && xml->hasTagName (parameters.state.getType()))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::String LoopwrightAudioProcessor::getCurrentPresetName() const
{
    return getPanelProperty (StateKeys::presetName, StateKeys::unsavedPresetName).toString();
}

juce::var LoopwrightAudioProcessor::getPanelProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    return parameters.state.getProperty (key, defaultValue);
}

void LoopwrightAudioProcessor::setPanelProperty (const juce::Identifier& key, const juce::var& value)
{
    parameters.state.setProperty (key, value, nullptr);
}
