#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reading a saved document, a patch or a saved state, from a file that
// anyone may have put in our way, with the reason in one line when it
// cannot be used.
namespace DocumentFile
{
// A state tree read from a file, or why there is none.
struct Read
{
    juce::ValueTree state;                       // valid exactly when `result` is ok
    juce::Result result = juce::Result::ok();

    static Read failure (const juce::String& reason) { return { {}, juce::Result::fail (reason) }; }
};

// Reads the whole file into `data`: a regular file of at most
// StateXmlParser::maximumDocumentBytes (SmallFileReader). Otherwise the
// result says why, naming the file as `what` ("patch", "state file"):
// "patch not found: PATH", "patch is not a regular file: PATH",
// "patch is larger than a saved document can be (1 MiB): PATH" or
// "cannot read patch: PATH".
juce::Result readBytes (const juce::String& what, const juce::File& file, juce::MemoryBlock& data);
}
