#include "io/ReplacementFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* hiddenSuffix = ".partial";
constexpr int randomDigits = 16;

// Leaves room in a file name (255 bytes) for the dots, the random digits
// and the suffix around the target's name.
constexpr int longestNamePart = 200;

juce::String systemReason (int error)
{
    return juce::String (std::strerror (error));
}

// ".NAME." for the target NAME, cut short for very long names.
juce::String hiddenPrefixFor (const juce::File& target)
{
    auto name = target.getFileName();

    while (name.getNumBytesAsUTF8() > (size_t) longestNamePart)
        name = name.dropLastCharacters (1);

    return "." + name + ".";
}

juce::String randomHexDigits()
{
    uint64_t value = 0;

    if (getrandom (&value, sizeof (value), 0) != (ssize_t) sizeof (value))
        value = (uint64_t) juce::Time::getHighResolutionTicks() ^ ((uint64_t) getpid() << 32);

    return juce::String::toHexString ((juce::int64) value).paddedLeft ('0', randomDigits);
}

bool isHiddenNameOf (const juce::String& entry, const juce::String& prefix)
{
    if (! entry.startsWith (prefix) || ! entry.endsWith (hiddenSuffix))
        return false;

    const auto digits = entry.substring (prefix.length(), entry.length() - (int) std::strlen (hiddenSuffix));
    return digits.length() == randomDigits && digits.containsOnly ("0123456789abcdef");
}

// Removes `path` when it is a regular file that no write holds: a write
// keeps a lock on its file until it has been renamed into place or thrown
// away, and the lock goes with the process that held it.
void removeIfAbandoned (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return;

    struct stat opened = {}, named = {};

    if (::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && ::flock (fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat (path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlink (path.c_str());

    ::close (fd);
}

void removeAbandonedHiddenFiles (const juce::File& folder, const juce::String& prefix)
{
    DIR* entries = ::opendir (folder.getFullPathName().toRawUTF8());

    if (entries == nullptr)
        return;

    while (const dirent* entry = ::readdir (entries))
    {
        const auto name = juce::String::fromUTF8 (entry->d_name);

        if (isHiddenNameOf (name, prefix))
            removeIfAbandoned (folder.getChildFile (name).getFullPathName().toStdString());
    }

    ::closedir (entries);
}

bool isEmptyFolder (const juce::String& path)
{
    DIR* entries = ::opendir (path.toRawUTF8());

    if (entries == nullptr)
        return false;

    bool empty = true;

    while (const dirent* entry = ::readdir (entries))
        if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
            empty = false;

    ::closedir (entries);
    return empty;
}

// What stands at the target: nothing, or something a write may replace
// (a regular file, a link, an empty folder, which is removed first).
juce::Result checkReplaceable (const juce::File& target)
{
    struct stat status = {};
    const auto path = target.getFullPathName();

    if (::lstat (path.toRawUTF8(), &status) != 0)
        return errno == ENOENT ? juce::Result::ok() : juce::Result::fail (path + ": " + systemReason (errno));

    if (S_ISREG (status.st_mode) || S_ISLNK (status.st_mode))
        return juce::Result::ok();

    if (S_ISDIR (status.st_mode))
        return isEmptyFolder (path) ? juce::Result::ok() : juce::Result::fail (path + " is a folder");

    const char* kind = S_ISCHR (status.st_mode) || S_ISBLK (status.st_mode) ? "a device"
                       : S_ISFIFO (status.st_mode)                          ? "a FIFO"
                                                                            : "a socket";
    return juce::Result::fail (path + " is not a regular file but " + juce::String (kind));
}

bool linkingThroughProcIsPossible()
{
    return ::access ("/proc/self/fd", X_OK) == 0;
}

// Flushes the folder's entries, so a rename inside it survives a power cut.
// A file system that cannot flush folders (EINVAL) has nothing to flush.
int flushFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return errno;

    const int error = ::fsync (fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close (fd);
    return error;
}
} // namespace

ReplacementFile::ReplacementFile (const juce::File& targetFile)
    : target (targetFile),
      folder (targetFile.getParentDirectory())
{
}

ReplacementFile::~ReplacementFile()
{
    if (descriptor >= 0)
        ::close (descriptor);

    if (hiddenNameExists)
        ::unlink (hiddenName.getFullPathName().toRawUTF8());
}

juce::Result ReplacementFile::fail (const juce::String& what, int error) const
{
    return juce::Result::fail (what + ": " + systemReason (error));
}

juce::Result ReplacementFile::create()
{
    jassert (descriptor < 0);

    if (const auto replaceable = checkReplaceable (target); replaceable.failed())
        return replaceable;

    const auto prefix = hiddenPrefixFor (target);
    removeAbandonedHiddenFiles (folder, prefix);
    hiddenName = folder.getChildFile (prefix + randomHexDigits() + hiddenSuffix);

    if (linkingThroughProcIsPossible() && createUnnamed().wasOk())
        return juce::Result::ok();

    return createNamed();
}

juce::Result ReplacementFile::createUnnamed()
{
    descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);

    if (descriptor < 0)
        return fail ("cannot write " + target.getFullPathName(), errno);

    unnamed = true;
    ::flock (descriptor, LOCK_EX);
    return juce::Result::ok();
}

juce::Result ReplacementFile::createNamed()
{
    descriptor = ::open (hiddenName.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (descriptor < 0)
        return fail ("cannot write " + target.getFullPathName(), errno);

    hiddenNameExists = true;
    ::flock (descriptor, LOCK_EX);
    return juce::Result::ok();
}

std::unique_ptr<juce::OutputStream> ReplacementFile::createStream()
{
    jassert (descriptor >= 0);
    return std::make_unique<DescriptorOutputStream> (descriptor, written);
}

void ReplacementFile::takeOwnerAndPermissionsOfTarget()
{
    struct stat old = {}, made = {};

    if (::lstat (target.getFullPathName().toRawUTF8(), &old) != 0 || ! S_ISREG (old.st_mode)
        || ::fstat (descriptor, &made) != 0)
        return;

    // Only root may give a file away; anyone else keeps the new file as
    // their own.
    if (old.st_uid != made.st_uid || old.st_gid != made.st_gid)
    {
        [[maybe_unused]] const int ignored = ::fchown (descriptor, old.st_uid, old.st_gid);
    }

    ::fchmod (descriptor, old.st_mode & 0777);
}

juce::Result ReplacementFile::giveNameAndReplace()
{
    const auto hiddenPath = hiddenName.getFullPathName();

    if (unnamed)
    {
        const auto procPath = "/proc/self/fd/" + juce::String (descriptor);

        if (::linkat (AT_FDCWD, procPath.toRawUTF8(), AT_FDCWD, hiddenPath.toRawUTF8(), AT_SYMLINK_FOLLOW) != 0)
            return fail ("cannot write " + target.getFullPathName(), errno);

        hiddenNameExists = true;
    }

    // The folder at the target was found empty; a file made in it since
    // makes the removal, and so the write, fail. (A link to a folder is
    // replaced itself, as any link is.)
    struct stat standing = {};

    if (::lstat (target.getFullPathName().toRawUTF8(), &standing) == 0 && S_ISDIR (standing.st_mode)
        && ::rmdir (target.getFullPathName().toRawUTF8()) != 0)
        return fail ("cannot replace " + target.getFullPathName(), errno);

    if (::rename (hiddenPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return fail ("cannot replace " + target.getFullPathName(), errno);

    hiddenNameExists = false;
    return juce::Result::ok();
}

juce::Result ReplacementFile::checkWritten() const
{
    if (written.error != 0)
        return fail ("cannot write " + target.getFullPathName(), written.error);

    // Whatever a write seemed to take, the length on the disk is the final
    // word.
    struct stat status = {};

    if (descriptor < 0 || ::fstat (descriptor, &status) != 0 || (int64_t) status.st_size != written.length)
        return fail ("cannot write " + target.getFullPathName(), ENOSPC);

    return juce::Result::ok();
}

juce::Result ReplacementFile::putInPlace()
{
    jassert (descriptor >= 0);
    const auto path = target.getFullPathName();

    if (const auto complete = checkWritten(); complete.failed())
        return complete;

    takeOwnerAndPermissionsOfTarget();

    if (::fsync (descriptor) != 0)
        return fail ("cannot write " + path, errno);

    if (const auto replaceable = checkReplaceable (target); replaceable.failed())
        return replaceable;

    if (const auto replaced = giveNameAndReplace(); replaced.failed())
        return replaced;

    ::close (descriptor);
    descriptor = -1;

    if (const int error = flushFolder (folder); error != 0)
        return fail ("cannot flush the folder " + folder.getFullPathName(), error);

    return juce::Result::ok();
}
