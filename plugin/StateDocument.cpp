#include "engine/LoopwrightAudioProcessor.h"
#include "state/StateBlob.h"
#include "state/StateKeys.h"
#include "state/StateValues.h"

void LoopwrightAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = copyStateForWriting();

    if (! state.isValid())
        return;

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void LoopwrightAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return;

    if (auto state = StateBlob::read (data, (size_t) sizeInBytes); state.isValid())
        replaceStateWith (std::move (state));
}

juce::ValueTree LoopwrightAudioProcessor::copyStateForWriting()
{
    juce::ValueTree state;

    {
        const juce::ScopedLock scope (stateTreeLock);
        state = parameters.copyState();
    }

    if (state.isValid())
        StateValues::makeSafe (state, parameters);

    return state;
}

void LoopwrightAudioProcessor::replaceStateWith (juce::ValueTree newState)
{
    StateValues::makeSafe (newState, parameters);

    const juce::ScopedLock scope (stateTreeLock);
    parameters.replaceState (newState);
}

juce::String LoopwrightAudioProcessor::getCurrentPresetName() const
{
    return getPanelProperty (StateKeys::presetName, StateKeys::unsavedPresetName).toString();
}

juce::var LoopwrightAudioProcessor::getPanelProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    return panelProperties.get (key, defaultValue);
}

void LoopwrightAudioProcessor::setPanelProperty (const juce::Identifier& key, const juce::var& value)
{
    if (! StateValues::isWritableRootValue (value))
        return;

    const juce::ScopedLock scope (stateTreeLock);
    parameters.state.setProperty (key, value, nullptr);
}
