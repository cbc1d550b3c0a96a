#pragma once

#include <juce_core/juce_core.h>

// Writes that either put a complete file in place or leave the target as it
// was, also across a crash or a power cut, and that leave no temporary file
// behind when the process dies while writing (ReplacementFile).
namespace AtomicFile
{
// Replaces `target` with `data`. An empty folder at `target` is removed
// first; a folder with contents, a device, a FIFO or a socket makes the
// write fail. On failure the message says why in one line, and `target` is
// as it was (a failed flush of the folder after the rename leaves the new
// file in place, without the guarantee that a power cut keeps it).
juce::Result replaceWithData (const juce::File& target, const juce::MemoryBlock& data);
}
