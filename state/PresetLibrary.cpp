#include "engine/LoopwrightAudioProcessor.h"
#include "state/AtomicFile.h"
#include "state/FactoryPresets.h"
#include "state/PresetFiles.h"
#include "state/SmallFileReader.h"
#include "state/StateKeys.h"
#include "state/StateXmlParser.h"

// The patch library: named snapshots of the state tree kept as XML files in
// a per-user folder. Called from the panel on the message thread and from
// the command-line tools; see the processor's header for threads.

namespace
{
juce::File applicationSupportFolder (const char* productName)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library")
        .getChildFile ("Application Support")
        .getChildFile (productName);
}

// The legacy folder is only read from; a patch already in the new folder
// wins over its legacy namesake. Failed copies are skipped silently, and so
// is anything that is not a patch-sized regular file (a link to a device, a
// FIFO), which could otherwise be read without end.
void copyLegacyPresets (const juce::File& legacyFolder, const juce::File& folder)
{
    for (const auto& legacyFile : legacyFolder.findChildFiles (juce::File::findFiles, false, PresetFiles::wildcard))
    {
        const auto target = folder.getChildFile (legacyFile.getFileName());
        juce::MemoryBlock contents;

        if (! target.existsAsFile()
            && SmallFileReader::read (legacyFile, StateXmlParser::maximumDocumentBytes, contents) == SmallFileReader::Outcome::read)
            AtomicFile::replaceWithData (target, contents);
    }
}

// An existing file, edited by the user or not, is never overwritten, so
// deleting a factory patch brings it back and saving over one keeps the
// user's version. Each patch starts from the live state, so it also carries
// the panel properties present at that moment. Failed writes are skipped.
void writeMissingFactoryPresets (const juce::ValueTree& liveState, const juce::File& folder)
{
    for (int index = 0; index < FactoryPresets::count; ++index)
    {
        const auto file = folder.getChildFile (juce::String (FactoryPresets::names[(size_t) index])
                                               + PresetFiles::extension);

        if (file.existsAsFile())
            continue;

        auto state = liveState.createCopy();
        FactoryPresets::applyTo (state, index);
        PresetFiles::write (state, file);
    }
}
} // namespace

juce::File LoopwrightAudioProcessor::getPresetDirectory() const
{
    return applicationSupportFolder ("Ombrevane").getChildFile ("Presets");
}

juce::File LoopwrightAudioProcessor::getLegacyPresetDirectory() const
{
    return applicationSupportFolder ("Loopwright").getChildFile ("Presets");
}

juce::Array<juce::File> LoopwrightAudioProcessor::getPresetFiles() const
{
    return PresetFiles::listIn (getPresetDirectory());
}

juce::File LoopwrightAudioProcessor::findPresetFile (const juce::String& presetName) const
{
    for (const auto& file : getPresetFiles())
        if (PresetFiles::presetNameOf (file) == presetName)
            return file;

    return {};
}

void LoopwrightAudioProcessor::ensureFactoryPresets()
{
    const auto folder = getPresetDirectory();

    if (folder.createDirectory().failed())
        return;

    copyLegacyPresets (getLegacyPresetDirectory(), folder);
    writeMissingFactoryPresets (copyStateForWriting(), folder);
}

bool LoopwrightAudioProcessor::loadPresetFile (const juce::File& file)
{
    auto state = PresetFiles::read (file);

    if (! state.isValid())
        return false;

    replaceStateWith (std::move (state));
    return true;
}

LoopwrightAudioProcessor::PresetSaveResult LoopwrightAudioProcessor::savePresetNamed (const juce::String& typedName)
{
    const auto folder = getPresetDirectory();
    const auto file = PresetFiles::fileForTypedName (folder, typedName);

    if (file == juce::File())
        return PresetSaveResult::missingName;

    if (folder.createDirectory().failed())
        return PresetSaveResult::saveFailed;

    // Held from the copy to the name, so a state restored meanwhile on
    // another thread never gets the name of a patch it is not.
    const juce::ScopedLock scope (stateTreeLock);

    const auto presetName = PresetFiles::presetNameOf (file);
    auto state = copyStateForWriting();
    state.setProperty (StateKeys::presetName, presetName, nullptr);

    if (! PresetFiles::write (state, file))
        return PresetSaveResult::saveFailed;

    setPanelProperty (StateKeys::presetName, presetName);
    return PresetSaveResult::success;
}
