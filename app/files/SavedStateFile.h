#pragma once

#include <juce_core/juce_core.h>

// A file the user picked in "Load a saved state...": read under the same
// rules as the renderer's --state (state/SmallFileReader: only a regular
// file of at most 1 MiB, refused unread otherwise, never blocked by a FIFO)
// and sorted by what it holds.
namespace SavedStateFile
{
enum class Kind
{
    savedState,     // a state blob the effect restores
    patch,          // a patch file: the state tree as plain XML
    notSavedState,  // anything else that could be read
    notAFile,       // a folder, FIFO, device or socket
    tooLarge,       // larger than a saved state can be
    unreadable      // gone, no permission, or a read error
};

struct Reading
{
    Kind kind = Kind::unreadable;
    juce::MemoryBlock blob;   // the file's bytes when it is a saved state
};

// Reads and sorts `file`. A slow or stuck disk can block it: the
// application calls it away from the message thread (StateFileLoader).
Reading read (const juce::File& file);

// What the user is told about a file that is not loaded (any kind but
// savedState), in a box titled problemTitle(). `patchFolder` is where
// patches go to be stepped to.
juce::String problemTitle();
juce::String problemText (Kind kind, const juce::File& file, const juce::File& patchFolder);
}
