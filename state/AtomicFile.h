#pragma once

#include <juce_core/juce_core.h>

// Writes that either put a complete file in place or leave the target as it
// was. The data goes to a hidden temporary file beside the target, is checked
// for its full length and is then renamed over the target, so a full disk, a
// size limit or a crash mid-write never leaves a truncated file behind.
namespace AtomicFile
{
// Replaces `target` with `data`. An empty folder at `target` is removed
// first; a folder with contents makes the write fail. Returns false, with
// `target` untouched and no temporary file left, when any step fails.
bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);

// Copies `source` to `target` under the same rules.
bool copyFile (const juce::File& source, const juce::File& target);
}
