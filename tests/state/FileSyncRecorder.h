#pragma once

#include <string>
#include <vector>

// Records, while an object of it lives, every fsync and rename the process
// makes, in order, as "fsync PATH" and "rename FROM -> TO". The test program
// defines both functions itself (FileSyncRecorder.cpp) and passes every call
// on to the C library, so the code under test runs unchanged.
class FileSyncRecorder
{
public:
    FileSyncRecorder();
    ~FileSyncRecorder();

    FileSyncRecorder (const FileSyncRecorder&) = delete;
    FileSyncRecorder& operator= (const FileSyncRecorder&) = delete;

    std::vector<std::string> events() const;
};
