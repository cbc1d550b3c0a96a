#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records, while an object of it lives, every fsync, link and rename the
// process makes, in order, as "fsync PATH", "link FROM -> TO" and "rename
// FROM -> TO" (a descriptor's path as /proc shows it: a file without a name
// reads "FOLDER/#INODE (deleted)"). The test program defines these functions
// itself (FileSyncRecorder.cpp) and passes every call on to the C library,
// so the code under test runs unchanged.
class FileSyncRecorder
{
public:
    FileSyncRecorder();
    ~FileSyncRecorder();

    FileSyncRecorder (const FileSyncRecorder&) = delete;
    FileSyncRecorder& operator= (const FileSyncRecorder&) = delete;

    std::vector<std::string> events() const;

    // Whether the file renamed onto `target` reached the disk before it got
    // there (flushed under whatever name it had, or none, before it was
    // linked or renamed), and `folder` was flushed after the rename.
    ::testing::AssertionResult replacedDurably (const std::string& target, const std::string& folder) const;
};
