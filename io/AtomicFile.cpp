#include "io/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A hidden sibling whose name never matches the target's extension, so a
// temporary file left by a crash is not mistaken for a real one.
juce::File temporarySiblingFor (const juce::File& target)
{
    return target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName() + ".partial",
                                                                ".tmp", false);
}

bool clearFolderAt (const juce::File& target)
{
    // deleteFile removes a folder only when it is empty.
    return ! target.isDirectory() || target.deleteFile();
}

bool writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const ssize_t written = ::write (fd, data, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        numBytes -= (size_t) written;
    }

    return true;
}

// Writes the whole of `data` into a new file and flushes it to the disk
// before closing it, so the rename that follows can never expose a file
// whose contents are still only in memory.
bool writeWholeFile (const juce::File& file, const void* data, size_t numBytes)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (fd < 0)
        return false;

    const bool written = writeAll (fd, static_cast<const char*> (data), numBytes) && ::fsync (fd) == 0;
    const bool closed = ::close (fd) == 0;

    // A short write (full disk, file-size limit) is not always reported, so
    // the length on disk is the final word.
    return written && closed && file.getSize() == (juce::int64) numBytes;
}

// Flushes the folder's entries, so a rename inside it survives a power cut.
// A file system that cannot flush folders (EINVAL) has nothing to flush.
bool flushFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return false;

    const bool flushed = ::fsync (fd) == 0 || errno == EINVAL;
    ::close (fd);
    return flushed;
}

bool moveIntoPlace (const juce::File& temporary, const juce::File& target)
{
    if (clearFolderAt (target) && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace

namespace AtomicFile
{
bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    const auto temporary = temporarySiblingFor (target);

    if (! writeWholeFile (temporary, data.getData(), data.getSize()))
    {
        temporary.deleteFile();
        return false;
    }

    return moveIntoPlace (temporary, target) && flushFolder (target.getParentDirectory());
}
}
