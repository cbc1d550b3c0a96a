#include "state/PresetLibrary.h"

#include "io/AtomicFile.h"
#include "io/SmallFileReader.h"
#include "state/FactoryPresets.h"
#include "state/PresetFiles.h"
#include "state/StateKeys.h"
#include "state/StateXmlParser.h"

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
    for (const auto& legacyFile : legacyFolder.findChildFiles (juce::File::findFiles, false, PresetFiles::wildcard()))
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

PresetLibrary::PresetLibrary (StateStore& storeToUse)
    : store (storeToUse)
{
}

juce::File PresetLibrary::getDirectory() const
{
    return applicationSupportFolder ("Ombrevane").getChildFile ("Presets");
}

juce::File PresetLibrary::getLegacyDirectory() const
{
    return applicationSupportFolder ("Loopwright").getChildFile ("Presets");
}

juce::Array<juce::File> PresetLibrary::getFiles() const
{
    return PresetFiles::listIn (getDirectory());
}

juce::File PresetLibrary::findFile (const juce::String& presetName) const
{
    for (const auto& file : getFiles())
        if (PresetFiles::presetNameOf (file) == presetName)
            return file;

    return {};
}

void PresetLibrary::ensureFactoryPresets()
{
    const auto folder = getDirectory();

    if (folder.createDirectory().failed())
        return;

    copyLegacyPresets (getLegacyDirectory(), folder);
    writeMissingFactoryPresets (store.copyForWriting(), folder);
}

juce::Result PresetLibrary::load (const juce::File& file)
{
    return store.replaceWith (PresetFiles::read (file));
}

PresetLibrary::SaveResult PresetLibrary::save (const juce::String& typedName)
{
    const auto folder = getDirectory();
    const auto file = PresetFiles::fileForTypedName (folder, typedName);

    if (file == juce::File())
        return SaveResult::missingName;

    if (folder.createDirectory().failed())
        return SaveResult::saveFailed;

    // Held from the copy to the name, so a state restored meanwhile on
    // another thread never gets the name of a patch it is not.
    return store.withLockHeld ([&]
    {
        const auto presetName = PresetFiles::presetNameOf (file);
        auto state = store.copyForWriting();
        state.setProperty (StateKeys::presetName, presetName, nullptr);

        if (! PresetFiles::write (state, file))
            return SaveResult::saveFailed;

        store.setRootProperty (StateKeys::presetName, presetName);
        return SaveResult::success;
    });
}
