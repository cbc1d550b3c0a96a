#pragma once

#include "state/DocumentFile.h"
#include "state/PanelPropertyMirror.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The one guarded way into the processor's state tree (the `state` of its
// parameter tree): copies to write out, replacements read in, and the
// panel's root properties. Any of these may run on any thread while a host
// restores a state on another: reads of root properties come from a copy
// that the tree keeps up to date (PanelPropertyMirror), and every
// replacement, copy and write of the tree is serialised by one lock. Values
// are made safe (StateValues) before they are applied or written.
//
// The lock is held while a replacement notifies the parameters' listeners,
// so a parameter listener must not call setRootProperty, replace or
// withLockHeld (reading, getRootProperty, is fine).
class StateStore
{
public:
    explicit StateStore (juce::AudioProcessorValueTreeState& parameters);

    // The state tree with every value made safe to write, copied under the
    // lock; an invalid tree when there is none.
    juce::ValueTree copyForWriting() const;

    // Makes the values of `newState` safe and puts it in place under the
    // lock: every parameter takes its value from it (or its default).
    void replace (juce::ValueTree newState);

    // Replaces the state with one read from a file (a patch, a saved
    // state), or leaves it alone and passes on the reason there is none.
    juce::Result replaceWith (DocumentFile::Read read);

    juce::var getRootProperty (const juce::Identifier& key, const juce::var& defaultValue) const;

    // Writes a root property without undo; a number that is not a finite
    // single-precision number is never written.
    void setRootProperty (const juce::Identifier& key, const juce::var& value);

    // Runs `steps` with the lock held, so a copy, a file written from it and
    // a root property set afterwards cannot be split by a restore on another
    // thread. The lock may be taken again inside.
    template <typename Steps>
    auto withLockHeld (Steps&& steps)
    {
        const juce::ScopedLock scope (lock);
        return steps();
    }

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::CriticalSection lock;
    PanelPropertyMirror rootProperties { parameters.state };

    JUCE_DECLARE_NON_COPYABLE (StateStore)
};
