#pragma once

#include <juce_core/juce_core.h>

// Reads a small file that anyone may have put in our way: a patch, a saved
// state, a legacy patch to copy. Only a regular file is read (a device such
// as /dev/zero, a FIFO or a folder is refused, also behind a link), it is
// opened so that a FIFO cannot block, and it is refused unread when it holds
// more than the limit.
namespace SmallFileReader
{
enum class Outcome
{
    read,            // `data` holds the whole file
    missing,         // nothing at that path
    notRegularFile,  // a folder, device, FIFO or socket
    tooLarge,        // more than the limit
    unreadable       // no permission, or a read error
};

Outcome read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& data);
}
