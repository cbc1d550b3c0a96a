/*
 * Keeps a lock-guarded copy of the followed tree's root properties, so get can answer on any
 * thread while the tree changes. Each new copy is built before the lock is taken, so the lock
 * covers only the store or the swap.
 */
#include "state/PanelPropertyMirror.h"

PanelPropertyMirror::PanelPropertyMirror (juce::ValueTree& rootToFollow)
    : root (rootToFollow)
{
    copyAllFrom (root);
    root.addListener (this);
}

PanelPropertyMirror::~PanelPropertyMirror()
{
    root.removeListener (this);
}

juce::var PanelPropertyMirror::get (const juce::Identifier& key, const juce::var& defaultValue) const
{
    const juce::ScopedLock scope (lock);
    return properties.getWithDefault (key, defaultValue);
}

void PanelPropertyMirror::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Changes of the PARAM children reach the root's listeners too.
    if (tree.getParent().isValid())
        return;

    // A null pointer means the key was removed, so get falls back to its default for that key.
    const auto* value = tree.getPropertyPointer (key);
    const juce::ScopedLock scope (lock);

    if (value != nullptr)
        properties.set (key, *value);
    else
        properties.remove (key);
}

void PanelPropertyMirror::valueTreeRedirected (juce::ValueTree& tree)
{
    // A new tree assigned to the followed object replaces the whole copy.
    copyAllFrom (tree);
}

void PanelPropertyMirror::copyAllFrom (const juce::ValueTree& tree)
{
    juce::NamedValueSet copy;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto key = tree.getPropertyName (i);
        copy.set (key, tree.getProperty (key));
    }

    const juce::ScopedLock scope (lock);
    properties = std::move (copy);
}
