/*
 * Decodes a state blob: an eight-byte header holding the magic number and the text length, then
 * XML text handed to the state parser. readFile adds the file read and a one-line failure reason.
 */
#include "state/StateBlob.h"
#include "state/StateXmlParser.h"

namespace
{
constexpr uint32_t magicNumber = 0x21324356;   // "VC2!" in little-endian order
constexpr size_t headerBytes = 8;
}

namespace StateBlob
{
juce::ValueTree read (const void* data, size_t numBytes)
{
    // At least one text byte must follow the header, so a blob of 8 bytes or fewer is refused.
    if (data == nullptr || numBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return {};

    // Read as signed, so a length with the top bit set counts as negative and is refused.
    const auto declaredLength = (int32_t) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength <= 0)
        return {};

    const size_t textBytes = juce::jmin (numBytes - headerBytes, (size_t) declaredLength);
    return StateXmlParser::parseStateDocument (bytes + headerBytes, textBytes);
}

DocumentFile::Read readFile (const juce::File& file)
{
    juce::MemoryBlock blob;

    if (const auto bytes = DocumentFile::readBytes ("state file", file, blob); bytes.failed())
        return { {}, bytes };

    auto state = read (blob.getData(), blob.getSize());

    if (! state.isValid())
        return DocumentFile::Read::failure ("not a saved state: " + file.getFullPathName());

    return { state };
}
}
