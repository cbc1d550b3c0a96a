#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A small file system of its own (tmpfs) mounted on a folder, so a test can
// write on a full disk or a read-only one as they really are: the writes
// fail with the system's own errors (ENOSPC, EROFS), for root too, whom a
// folder's permissions do not stop. The mount is made in a mount namespace
// of the calling thread's own (unshare), which the programs it starts
// inherit and no other process on the machine sees, and it is taken away
// when the object goes. Mounting needs the right to (root, as CI runs the
// tests); without it `mounted()` is false and `whyNot()` says why.
class SmallFileSystem
{
public:
    SmallFileSystem (const std::filesystem::path& folder, size_t bytes);
    ~SmallFileSystem();

    SmallFileSystem (const SmallFileSystem&) = delete;
    SmallFileSystem& operator= (const SmallFileSystem&) = delete;

    bool mounted() const { return isMounted; }
    const std::string& whyNot() const { return reason; }

    // Takes up all the room left with a file of its own, so the next write
    // that needs a block fails.
    void fill();

    // From now on nothing can be written or removed there.
    void makeReadOnly();

private:
    std::filesystem::path folder;
    bool isMounted = false;
    std::string reason;
};

// The two ways a disk refuses a write, and the system's words for each.
struct DiskRefusal
{
    const char* what;
    void (SmallFileSystem::*bringAbout)();
    const char* systemReason;
};

inline const DiskRefusal diskRefusals[] = {
    { "full", &SmallFileSystem::fill, "No space left on device" },
    { "read-only", &SmallFileSystem::makeReadOnly, "Read-only file system" },
};
