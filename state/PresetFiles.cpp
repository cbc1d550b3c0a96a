#include "state/PresetFiles.h"

#include "state/StateKeys.h"
#include "state/StateXmlParser.h"

#include "io/AtomicFile.h"

#include <algorithm>

namespace PresetFiles
{
juce::String wildcard()
{
    return juce::String ("*") + extension;
}

bool hasPatchExtension (const juce::String& path)
{
    return path.endsWithIgnoreCase (extension);
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::Array<juce::File> listIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, wildcard());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return presetNameOf (a).compareNatural (presetNameOf (b), true) < 0;
    });

    return files;
}

juce::File fileForTypedName (const juce::File& folder, const juce::String& typedName)
{
    const auto name = juce::File::createLegalFileName (typedName.trim());

    if (name.isEmpty())
        return {};

    // getChildFile resolves "." and "..", so the result is checked rather
    // than trusted. It would also read a leading "~" as a home folder; after
    // "./" that is an ordinary character.
    const auto named = folder.getChildFile ("./" + name);

    if (named.getParentDirectory() != folder)
        return {};

    // Anything from the last dot of the name onwards gives way to the
    // extension.
    const auto fileName = named.getFileName();
    const auto presetName = fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false)
                                                        : fileName;

    if (presetName.isEmpty())
        return {};

    const auto file = folder.getChildFile ("./" + presetName + extension);
    return file.getParentDirectory() == folder ? file : juce::File();
}

DocumentFile::Read read (const juce::File& file)
{
    juce::MemoryBlock text;

    if (const auto bytes = DocumentFile::readBytes ("patch", file, text); bytes.failed())
        return { {}, bytes };

    // Parsed from the text alone, so nothing the patch names (a DTD, an
    // entity) is ever opened.
    auto state = StateXmlParser::parseStateDocument (static_cast<const char*> (text.getData()), text.getSize());

    if (! state.isValid())
        return DocumentFile::Read::failure ("not a readable patch: " + file.getFullPathName());

    state.setProperty (StateKeys::presetName, presetNameOf (file), nullptr);
    return { state };
}

bool write (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();

    if (xml == nullptr)
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());
    return AtomicFile::replaceWithData (file, text.getMemoryBlock()).wasOk();
}
}
