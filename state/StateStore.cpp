/*
 * Guards the parameter state with one lock and passes trees copied out or swapped in through
 * StateValues::makeSafe. The sanitizing runs outside the lock, which covers only the copy or the
 * swap.
 */
#include "state/StateStore.h"
#include "state/StateValues.h"

StateStore::StateStore (juce::AudioProcessorValueTreeState& parametersToGuard)
    : parameters (parametersToGuard)
{
}

juce::ValueTree StateStore::copyForWriting() const
{
    juce::ValueTree state;

    {
        const juce::ScopedLock scope (lock);
        state = parameters.copyState();
    }

    if (state.isValid())
        StateValues::makeSafe (state, parameters);

    return state;
}

void StateStore::replace (juce::ValueTree newState)
{
    StateValues::makeSafe (newState, parameters);

    const juce::ScopedLock scope (lock);
    parameters.replaceState (newState);
}

juce::Result StateStore::replaceWith (DocumentFile::Read read)
{
    if (read.result.failed())
        return read.result;

    replace (std::move (read.state));
    return juce::Result::ok();
}

juce::var StateStore::getRootProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    // Answered from rootProperties without taking the lock.
    return rootProperties.get (key, defaultValue);
}

void StateStore::setRootProperty (const juce::Identifier& key, const juce::var& value)
{
    // A refused value is dropped silently, and the caller gets no result.
    if (! StateValues::isWritableRootValue (value))
        return;

    const juce::ScopedLock scope (lock);
    parameters.state.setProperty (key, value, nullptr);
}
