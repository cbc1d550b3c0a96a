#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A copy of the state tree's root properties that any thread may read while
// another thread replaces or changes the tree. It follows the tree it is
// given through a listener: every change of a root property and every
// replacement of the whole tree updates the copy, under its own lock, which
// is never held while anything else is called.
class PanelPropertyMirror : private juce::ValueTree::Listener
{
public:
    // Follows `root` (the tree object itself, so a later assignment of a new
    // tree to it is seen) from now until destruction.
    explicit PanelPropertyMirror (juce::ValueTree& root);
    ~PanelPropertyMirror() override;

    juce::var get (const juce::Identifier& key, const juce::var& defaultValue) const;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void copyAllFrom (const juce::ValueTree& tree);

    juce::ValueTree& root;
    juce::CriticalSection lock;
    juce::NamedValueSet properties;

    JUCE_DECLARE_NON_COPYABLE (PanelPropertyMirror)
};
