/*
 * Creates a uniquely named folder under the system temporary directory with mkdtemp, which
 * replaces the XXXXXX of the pattern in place (hence pattern.data()), and removes the folder with
 * everything in it on destruction, using the error_code form of remove_all so that a failure to
 * remove is ignored.
 */
#include "TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

TemporaryFolder::TemporaryFolder (const std::string& prefix)
{
    auto pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();

    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error (std::string ("cannot create a temporary folder: ") + std::strerror (errno));

    folder = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}
