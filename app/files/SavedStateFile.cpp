/*
 * Reads a chosen file under a size limit and classifies its bytes. A valid state blob is tried
 * first, then a patch document, and anything else is not a saved state; read failures map to
 * reasons a user can act on. problemText turns each refused kind into a message and falls back to
 * a general read error.
 */
#include "app/files/SavedStateFile.h"

#include "io/SmallFileReader.h"
#include "state/StateBlob.h"
#include "state/StateXmlParser.h"

namespace
{
using Kind = SavedStateFile::Kind;

Kind kindOf (SmallFileReader::Outcome outcome)
{
    switch (outcome)
    {
        case SmallFileReader::Outcome::notRegularFile: return Kind::notAFile;
        case SmallFileReader::Outcome::tooLarge:       return Kind::tooLarge;
        case SmallFileReader::Outcome::read:
        case SmallFileReader::Outcome::missing:
        // Missing and unreadable both become unreadable. read is listed only so the switch covers
        // every outcome, since the caller maps only failures here.
        case SmallFileReader::Outcome::unreadable:     break;
    }

    return Kind::unreadable;
}

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}
} // namespace

namespace SavedStateFile
{
Reading read (const juce::File& file)
{
    Reading reading;
    juce::MemoryBlock data;
    const auto outcome = SmallFileReader::read (file, StateXmlParser::maximumDocumentBytes, data);

    if (outcome != SmallFileReader::Outcome::read)
        reading.kind = kindOf (outcome);
    else if (StateBlob::read (data.getData(), data.getSize()).isValid())
        reading.kind = Kind::savedState;
    else if (StateXmlParser::parseStateDocument (static_cast<const char*> (data.getData()), data.getSize()).isValid())
        reading.kind = Kind::patch;
    else
        reading.kind = Kind::notSavedState;

    // Only a saved state keeps its bytes; for every other kind blob stays empty.
    if (reading.kind == Kind::savedState)
        reading.blob = std::move (data);

    return reading;
}

juce::String problemTitle()
{
    return "Error whilst loading";
}

juce::String problemText (Kind kind, const juce::File& file, const juce::File& patchFolder)
{
    switch (kind)
    {
        case Kind::patch:
            return quoted (file) + " is a patch, not a saved state, so nothing has changed. To use it, put it in "
                   "the patch folder (" + patchFolder.getFullPathName() + ") and step to it with the patch bar's arrows.";
        case Kind::notSavedState:
            return quoted (file) + " is not a saved state (a file that \"Save current state...\" writes), "
                   "so nothing has changed.";
        case Kind::notAFile:
            return quoted (file) + " is not a file (it is a folder, a pipe or a device), so nothing has changed.";
        case Kind::tooLarge:
            // Shifting by 20 gives whole MiB, rounded down; with the 1 MiB limit, 1048576 >> 20
            // gives 1.
            return quoted (file) + " is larger than a saved state can be ("
                   + juce::String ((int) (StateXmlParser::maximumDocumentBytes >> 20)) + " MiB), so it was not read "
                   "and nothing has changed.";
        case Kind::savedState:
        case Kind::unreadable:
            break;
    }

    return "Couldn't read from the specified file!";
}
}
