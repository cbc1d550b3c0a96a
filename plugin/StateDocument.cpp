// The state document on the processor: the blob a host stores, a saved state
// file, and the panel's root properties, all through the state store.

#include "plugin/LoopwrightAudioProcessor.h"

#include "state/StateBlob.h"
#include "state/StateKeys.h"

void LoopwrightAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = stateStore.copyForWriting();

    // An invalid copy writes nothing, so destData is left as the host passed it.
    if (! state.isValid())
        return;

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void LoopwrightAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Checked before the size_t cast below, where -1 would become the largest size_t value.
    if (sizeInBytes <= 0)
        return;

    // A blob that does not decode keeps the current state, and the host gets no error.
    if (auto state = StateBlob::read (data, (size_t) sizeInBytes); state.isValid())
        stateStore.replace (std::move (state));
}

juce::Result LoopwrightAudioProcessor::loadStateFile (const juce::File& file)
{
    // A failed read returns its reason and leaves the state as it was.
    return stateStore.replaceWith (StateBlob::readFile (file));
}

juce::String LoopwrightAudioProcessor::getCurrentPresetName() const
{
    // Falls back to "UNSAVED PATCH" when the tree has no patch name.
    return getPanelProperty (StateKeys::presetName, StateKeys::unsavedPresetName).toString();
}

juce::var LoopwrightAudioProcessor::getPanelProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    return stateStore.getRootProperty (key, defaultValue);
}

void LoopwrightAudioProcessor::setPanelProperty (const juce::Identifier& key, const juce::var& value)
{
    stateStore.setRootProperty (key, value);
}
