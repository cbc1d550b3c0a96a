#include "state/AtomicFile.h"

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

bool writeWholeFile (const juce::File& file, const void* data, size_t numBytes)
{
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        if (numBytes > 0 && ! out.write (data, numBytes))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (full disk, file-size limit) is not always reported by
    // the stream, so the length on disk is the final word.
    return file.getSize() == (juce::int64) numBytes;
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

    return moveIntoPlace (temporary, target);
}

bool copyFile (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock data;

    if (! source.existsAsFile() || ! source.loadFileAsData (data))
        return false;

    return replaceWithData (target, data);
}
}
