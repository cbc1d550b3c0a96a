#pragma once

#include <juce_core/juce_core.h>

// What the renderer may write to. It writes only regular files: OUTPUT is a
// new file in an existing folder, or an existing regular file that it
// replaces whole. A folder, a device (/dev/null, /dev/full), a FIFO, a
// socket or a symbolic link at OUTPUT is refused with one line, and so is
// the INPUT itself; a write-protected file is refused unless `force` says to
// replace it anyway. A link is refused rather than written through: what it
// points to may lie anywhere, and replacing a file other than the one named
// is a surprise (a link left in a shared folder such as /tmp is the classic
// way to make a program run by root overwrite a system file).
namespace OutputFileCheck
{
juce::Result check (const juce::File& input, const juce::File& output, bool force);
}
