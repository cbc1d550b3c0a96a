#pragma once

#include <juce_core/juce_core.h>

// Writes that either put a complete file in place or leave the target as it
// was, also across a crash or a power cut. The data goes to a hidden
// temporary file beside the target, is checked for its full length and
// flushed to the disk, is then renamed over the target, and the folder is
// flushed so the rename itself is on the disk: at any moment the target is
// either the whole old file or the whole new one.
namespace AtomicFile
{
// Replaces `target` with `data`. An empty folder at `target` is removed
// first; a folder with contents makes the write fail. Returns false, with
// `target` untouched and no temporary file left, when any step before the
// rename fails, and false also when the folder could not be flushed after it.
bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);
}
