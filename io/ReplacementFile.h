#pragma once

#include "io/DescriptorOutputStream.h"

#include <juce_core/juce_core.h>

#include <memory>

// A new version of a file, written out of sight and put in place of the old
// one in a single step once it is whole and on the disk: at any moment the
// target is either the whole old file or the whole new one, also across a
// crash or a power cut.
//
// The new file is made without a name in the target's folder (O_TMPFILE),
// so a process that dies while writing it, even by SIGKILL, leaves nothing
// behind. It takes a hidden name beside the target (".NAME.<16 hex
// digits>.partial") only for the moment between linking it into the folder
// and renaming it over the target. Where the file system cannot make
// unnamed files, or /proc is not there to link one through, it has that
// hidden name from the start. A write that finds hidden files of its target
// that no running write holds (each holds a lock on its own) removes them
// first, so whatever a crash leaves is gone with the next write.
//
// Only a regular file, a link or an empty folder is ever replaced (a link
// is replaced itself; what it points to is left alone): a device, a FIFO, a
// socket or a folder with something in it at the target makes the write
// fail with the target untouched.
class ReplacementFile
{
public:
    explicit ReplacementFile (const juce::File& target);

    // A replacement that was not put in place is thrown away.
    ~ReplacementFile();

    ReplacementFile (const ReplacementFile&) = delete;
    ReplacementFile& operator= (const ReplacementFile&) = delete;

    // Makes the new, empty file. Fails, saying why in the words of the
    // system ("PATH: No space left on device"), when the target cannot be
    // replaced or the file cannot be made.
    juce::Result create();

    // A stream that writes into the new file; it must be gone before
    // putInPlace and must not outlive this object.
    std::unique_ptr<juce::OutputStream> createStream();

    // The name the new file has while it is moved into place (and all along
    // where it cannot be unnamed), so a handler that ends the program on a
    // signal can remove it.
    const juce::File& getHiddenName() const noexcept { return hiddenName; }

    // Whether everything written so far reached the file; a full disk, a
    // file-size limit or an I/O error fail it, in the system's words.
    juce::Result checkWritten() const;

    // Checks that everything written reached the file, flushes it to the
    // disk, gives it the permission bits (and where allowed the owner) of
    // the regular file it replaces, renames it over the target and flushes
    // the folder. On failure the target is as it was, except that a failed
    // flush of the folder after the rename leaves the new file in place
    // without the guarantee that a power cut keeps it.
    juce::Result putInPlace();

private:
    juce::Result fail (const juce::String& what, int error) const;
    juce::Result createUnnamed();
    juce::Result createNamed();
    juce::Result giveNameAndReplace();
    void takeOwnerAndPermissionsOfTarget();

    const juce::File target;
    const juce::File folder;
    juce::File hiddenName;
    int descriptor = -1;
    bool unnamed = false;
    bool hiddenNameExists = false;
    DescriptorOutputStream::Status written;
};
