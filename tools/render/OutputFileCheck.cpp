/*
 * Checks OUTPUT before the renderer creates anything. It refuses the input file itself, anything
 * at OUTPUT that lstat shows is not a regular file, and a write-protected file unless force is
 * set. lstat does not follow links, so a symbolic link is reported as a link rather than as its
 * target. A missing OUTPUT passes only when its parent folder exists.
 */
#include "tools/render/OutputFileCheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result fail (const juce::String& message)
{
    return juce::Result::fail (message);
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // Equal paths match at once. filesystem::equivalent then catches one file reached by another
    // spelling or by a hard link. Its error code leaves the answer false when, for example, OUTPUT
    // does not exist.
    if (a == b)
        return true;

    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

// Write-protected: the file's permissions leave us no write access, or give
// none to anyone (root could write it anyway, as it can any file).
bool isWriteProtected (const juce::String& path, const struct stat& status)
{
    // Refused either when no write bit is set at all or when the effective user cannot write the
    // file; AT_EACCESS makes the check use the effective IDs.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
           || ::faccessat (AT_FDCWD, path.toRawUTF8(), W_OK, AT_EACCESS) != 0;
}

juce::String notRegularKind (mode_t mode)
{
    if (S_ISDIR (mode))
        return "a folder";

    if (S_ISLNK (mode))
        return "a symbolic link";

    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "a device";

    if (S_ISFIFO (mode))
        return "a FIFO";

    // Reached only for a mode that is not regular, so whatever is not a folder, link, device or
    // FIFO is named a socket.
    return "a socket";
}
} // namespace

namespace OutputFileCheck
{
juce::Result check (const juce::File& input, const juce::File& output, bool force)
{
    if (isSameFile (input, output))
        return fail ("OUTPUT is the INPUT file; write the result to another file");

    const auto path = output.getFullPathName();
    struct stat status = {};

    if (::lstat (path.toRawUTF8(), &status) != 0)
    {
        // errno is read straight after lstat. ENOENT with an existing parent folder means a new
        // file. ENOTDIR means some part of the path is a file, not a folder.
        if (errno == ENOENT && output.getParentDirectory().isDirectory())
            return juce::Result::ok();

        if (errno == ENOENT || errno == ENOTDIR)
            return fail ("output folder does not exist: " + output.getParentDirectory().getFullPathName());

        return fail ("cannot write OUTPUT " + path + ": " + juce::String (std::strerror (errno)));
    }

    if (! S_ISREG (status.st_mode))
        return fail ("OUTPUT is " + notRegularKind (status.st_mode) + ", not a regular file: " + path
                     + " (the renderer writes only regular files)");

    if (! force && isWriteProtected (path, status))
        return fail ("OUTPUT is write-protected: " + path + " (--force replaces it)");

    return juce::Result::ok();
}
}
