/*
 * Mounts a size-limited tmpfs on a folder inside a private mount namespace that is entered once,
 * records why when a step fails, and detaches the mount on destruction. fill and makeReadOnly then
 * make writes there fail.
 */
#include "SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

namespace
{
std::string failure (const char* what)
{
    return std::string (what) + ": " + std::strerror (errno);
}

// Puts the calling thread in a mount namespace of its own, once, whose
// mounts never reach the machine's.
bool enterPrivateMountNamespace (std::string& reason)
{
    // A function-local static, so unshare runs at most once per process and later objects reuse
    // its result, success or failure.
    static std::string whyNot = [] {
        if (::unshare (CLONE_NEWNS) != 0)
            return failure ("unshare (CLONE_NEWNS)");

        // Making / recursively private stops the tmpfs mount from propagating back into the shared
        // namespace.
        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failure ("making / private");

        return std::string();
    }();

    reason = whyNot;
    return whyNot.empty();
}
} // namespace

SmallFileSystem::SmallFileSystem (const std::filesystem::path& mountPoint, size_t bytes)
    : folder (mountPoint)
{
    if (! enterPrivateMountNamespace (reason))
        return;

    std::filesystem::create_directories (folder);
    const auto options = "size=" + std::to_string (bytes);

    if (::mount ("ombrevane-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    {
        reason = failure ("mounting a tmpfs");
        return;
    }

    isMounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH unmounts even while a file there is still open.
    if (isMounted)
        ::umount2 (folder.c_str(), MNT_DETACH);
}

void SmallFileSystem::fill()
{
    const int fd = ::open ((folder / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    if (fd < 0)
        return;

    const std::vector<char> block (4096, 0);

    // Writes zeroed 4096-byte blocks until write returns 0 or -1, which happens once the tmpfs has
    // no room left.
    while (::write (fd, block.data(), block.size()) > 0)
    {
    }

    ::close (fd);
}

void SmallFileSystem::makeReadOnly()
{
    ::mount (nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
}
