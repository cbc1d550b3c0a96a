#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary directory, named from
// `prefix` and a unique suffix no other process holds, removed with
// everything in it when the object goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const std::string& prefix);
    ~TemporaryFolder();

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};
