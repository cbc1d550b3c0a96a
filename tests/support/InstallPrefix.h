#pragma once

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

// A temporary install prefix holding what `cmake --install BUILD --prefix
// PREFIX` puts there from the build under test, as a user installs it.
// Components are installed one by one (`--component`), so the install
// manifest a user's own full install leaves in the build folder
// (install_manifest.txt, read to uninstall) is never overwritten.
class InstallPrefix
{
public:
    InstallPrefix (const std::string& cmakeCommand, const std::string& buildFolder,
                   const std::vector<std::string>& components);

    const std::filesystem::path& path() const { return folder.path(); }

    // Empty when every component installed; otherwise what went wrong,
    // with cmake's output.
    const std::string& error() const { return failure; }

private:
    TemporaryFolder folder { "ombrevane-prefix" };
    std::string failure;
};
