#pragma once

#include "state/DocumentFile.h"

#include <juce_data_structures/juce_data_structures.h>

// The file side of the patch library: naming, listing, reading and writing
// patch files. Free of any processor or editor so the patch bar, the
// command-line tools and the tests share one set of rules.
namespace PresetFiles
{
// The patch file extension; every other spelling of it is built from this.
inline constexpr const char* extension = ".lwtp";

// The pattern that finds patch files in a folder: "*.lwtp".
juce::String wildcard();

// True when `path` ends in the patch extension, in any letter case.
bool hasPatchExtension (const juce::String& path);

// The patch name a file stands for: its name without the extension.
juce::String presetNameOf (const juce::File& file);

// The patch files directly inside `folder` (no folders, no other
// extensions), ascending by patch name in natural, case-sensitive order.
juce::Array<juce::File> listIn (const juce::File& folder);

// The file a typed name saves to: the name trimmed and made legal, with
// anything from its last dot replaced by the extension. Returns File() when
// nothing usable is left or the name would lead out of `folder` ("..", ".",
// "~"): a patch is always a direct child of its folder.
juce::File fileForTypedName (const juce::File& folder, const juce::String& typedName);

// The patch in `file` as a state tree whose "presetName" is the file's own
// patch name, or the reason there is none: the file is missing, not a
// regular file, larger than a document may be (DocumentFile), or not a
// "PARAMETERS" document in UTF-8 XML (letter case ignored, StateXmlParser):
// "not a readable patch: PATH".
DocumentFile::Read read (const juce::File& file);

// Writes `state` as XML to `file`, replacing the whole file or leaving the
// previous one untouched. Returns false when the write failed.
bool write (const juce::ValueTree& state, const juce::File& file);
}
