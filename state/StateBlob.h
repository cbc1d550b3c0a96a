#pragma once

#include "state/DocumentFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

// The state blob a host stores: the bytes "VC2!", a 32-bit little-endian
// count n of text bytes, the tree as UTF-8 XML and a zero byte (the layout
// of juce::AudioProcessor::copyXmlToBinary, which writes it).
namespace StateBlob
{
// The state tree in `data`, or an invalid tree when the blob is too short,
// has another magic number, a count of 0 or less, or text that is not a
// "PARAMETERS" document (StateXmlParser). A count larger than the data
// reads the bytes that are there.
juce::ValueTree read (const void* data, size_t numBytes);

// The state tree in a saved state file (the blob as the desktop
// application's "Save current state..." writes it), or the reason there is
// none: the file cannot be read (DocumentFile, naming it "state file"), or
// "not a saved state: PATH".
DocumentFile::Read readFile (const juce::File& file);
}
