/*
 * Names the backup and damaged siblings of a settings file and moves a damaged file to a free
 * damaged name. Each attempt builds a time-stamped name and tries a rename that refuses to replace
 * anything. The counter moves to the next suffix only when the name is taken; any other failure
 * ends the search.
 */
#include "app/files/SettingsFileSiblings.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace
{
constexpr int maximumAttempts = 100;

juce::File damagedName (const juce::File& file, juce::Time now, int attempt)
{
    auto name = file.getFileName() + ".damaged-" + now.formatted ("%Y%m%d-%H%M%S");

    // The first attempt has no suffix; attempt 3 gives NAME.damaged-STAMP-3.
    if (attempt > 1)
        name << "-" << attempt;

    return file.getSiblingFile (name);
}

enum class MoveResult { moved, nameTaken, failed };

// rename() that fails instead of replacing an existing target. A file
// system without that kind of rename gets a check and a plain rename.
MoveResult moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();

    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return MoveResult::moved;

    // The target name exists, so the caller tries the next suffix.
    if (errno == EEXIST)
        return MoveResult::nameTaken;

    // EINVAL or ENOSYS means the kernel or file system has no no-replace rename; every other error
    // is a real failure.
    if (errno != EINVAL && errno != ENOSYS)
        return MoveResult::failed;

    // The link check catches a dangling symbolic link, for which exists() is false but the name is
    // still taken.
    if (to.exists() || to.isSymbolicLink())
        return MoveResult::nameTaken;

    return ::rename (source, target) == 0 ? MoveResult::moved : MoveResult::failed;
}
} // namespace

namespace SettingsFileSiblings
{
juce::File backupFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".backup");
}

juce::File keepAsDamaged (const juce::File& file, juce::Time now)
{
    for (int attempt = 1; attempt <= maximumAttempts; ++attempt)
    {
        const auto target = damagedName (file, now, attempt);

        switch (moveWithoutReplacing (file, target))
        {
            case MoveResult::moved:     return target;
            case MoveResult::nameTaken: continue;
            case MoveResult::failed:    return {};
        }
    }

    // All 100 names are taken, which counts as could not be moved.
    return {};
}
}
