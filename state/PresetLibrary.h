#pragma once

#include "state/StateStore.h"

#include <juce_core/juce_core.h>

// The patch library: named snapshots of the state tree kept as XML files in
// a per-user folder (PresetFiles), the factory patches written there when
// they are missing, and the one-time copy from the older product's folder.
// It reads and replaces the state only through the StateStore, so it may be
// called from any thread while a host restores a state on another; the
// panel calls it on the message thread, the tools on their only one.
class PresetLibrary
{
public:
    enum class SaveResult { success, missingName, saveFailed };

    explicit PresetLibrary (StateStore& store);

    // "Library/Application Support/Ombrevane/Presets" under the home folder;
    // not created here.
    juce::File getDirectory() const;

    // The older product's patch folder, only ever read from.
    juce::File getLegacyDirectory() const;

    // The patch files in the folder, in listing order (PresetFiles::listIn),
    // read anew on every call.
    juce::Array<juce::File> getFiles() const;

    // The listed patch file whose name (without extension) is exactly
    // `presetName`, or File() when there is none.
    juce::File findFile (const juce::String& presetName) const;

    // Creates the folder, copies the legacy patches it does not hold yet and
    // writes the factory patches that are missing. Failures are silent.
    void ensureFactoryPresets();

    // Replaces the state with the patch in `file`, whose name becomes the
    // patch name; otherwise leaves the state alone and says why in one line
    // (PresetFiles::read).
    juce::Result load (const juce::File& file);

    // Writes the current state as a patch named from the text typed by the
    // user, and makes that the patch name. A failed write leaves the file on
    // disk and the state as they were.
    SaveResult save (const juce::String& typedName);

private:
    StateStore& store;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
