// "Load a saved state...": the file the user picked is checked before it is
// read, under the same rules as the renderer's --state, and sorted so that
// the user can be told what it is.

#include "app/files/SavedStateFile.h"
#include "SettingsFixtures.h"

#include "../support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace
{
using Kind = SavedStateFile::Kind;

// Gives each test its own temporary folder, with helpers to name files in it and to read them
// under a time limit.
class SavedStateFileTest : public ::testing::Test
{
protected:
    juce::File fileNamed (const char* name) const { return juce::File (temporary.path().string()).getChildFile (name); }

    juce::File withBytes (const char* name, const juce::MemoryBlock& bytes) const
    {
        const auto file = fileNamed (name);
        EXPECT_TRUE (file.create().wasOk());   // replaceWithData deletes the file for no bytes
        // Empty bytes skip the write, leaving the file at the zero length that create gave it.
        EXPECT_TRUE (bytes.isEmpty() || file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Reads on a thread of its own, so a read that blocks fails the test
    // instead of hanging it.
    static std::optional<SavedStateFile::Reading> readWithin (const juce::File& file, std::chrono::seconds limit)
    {
        // Shared with the thread, so a read still blocked after the limit later sets a promise
        // that is still alive.
        auto promise = std::make_shared<std::promise<SavedStateFile::Reading>>();
        auto result = promise->get_future();
        // Detached rather than joined, so a read that never returns cannot hold the test.
        std::thread ([promise, file] { promise->set_value (SavedStateFile::read (file)); }).detach();

        if (result.wait_for (limit) != std::future_status::ready)
            return std::nullopt;

        return result.get();
    }

private:
    TemporaryFolder temporary { "ombrevane-saved-state" };
};

// Bytes of a patch from the fuzzing corpus under the source tree, for the case that must be sorted
// as a patch.
juce::MemoryBlock factoryPatch()
{
    juce::MemoryBlock bytes;
    juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus/patch-file/02 - Ghost Capstan.lwtp").loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST_F (SavedStateFileTest, FilesAreSortedBeforeAnythingIsRead)
{
    const auto state = SettingsFixtures::stateBlobWithDamping (0.61f);

    const auto fifo = fileNamed ("pipe.state");
    // A FIFO with no writer: opening it for reading would block, so it must be sorted from its
    // type.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto sparse = fileNamed ("huge.state");
    ASSERT_TRUE (sparse.create().wasOk());
    // 2LL << 30 is 2 GiB; truncate makes it sparse, so only its size can mark it tooLarge.
    ASSERT_EQ (truncate (sparse.getFullPathName().toRawUTF8(), 2LL << 30), 0);
    const auto folder = fileNamed ("Sessions");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // "gone.state" is named but never created, so that case reads a missing file.
    const struct { const char* name; juce::File file; Kind expected; } cases[] = {
        { "a saved state", withBytes ("good.state", state), Kind::savedState },
        { "a patch", withBytes ("Ghost Capstan.lwtp", factoryPatch()), Kind::patch },
        { "a FIFO without a writer", fifo, Kind::notAFile },
        { "/dev/zero", juce::File ("/dev/zero"), Kind::notAFile },
        { "a 2 GB sparse file", sparse, Kind::tooLarge },
        { "a folder", folder, Kind::notAFile },
        { "text", withBytes ("notes.txt", SettingsFixtures::fromText ("tape loop notes")), Kind::notSavedState },
        { "an empty file", withBytes ("empty.state", {}), Kind::notSavedState },
        { "a state cut short", withBytes ("cut.state", SettingsFixtures::firstBytes (state, 0.5)), Kind::notSavedState },
        { "a settings file", withBytes ("Ombrevane.settings", SettingsFixtures::goodSettings (0.5f)), Kind::notSavedState },
        { "a file that is gone", fileNamed ("gone.state"), Kind::unreadable },
    };

    // Reading /dev/zero or the sparse file would fill memory: fail instead.
    const AddressSpaceLimit limit (512LL * 1024 * 1024);

    for (const auto& c : cases)
    {
        // Ten seconds per case, so a blocked read fails its own case.
        const auto reading = readWithin (c.file, std::chrono::seconds (10));
        ASSERT_TRUE (reading.has_value()) << c.name << ": the read did not return";
        EXPECT_EQ (reading->kind, c.expected) << c.name;
        // Only a saved state hands on its bytes; every other kind must leave the blob empty.
        if (c.expected == Kind::savedState)
        {
            EXPECT_EQ (reading->blob, state) << c.name;
        }
        else
        {
            EXPECT_TRUE (reading->blob.isEmpty()) << c.name;
        }
    }
}

TEST_F (SavedStateFileTest, TheMessageNamesTheFileAndWhatToDoWithIt)
{
    // The paths only appear in text; nothing here reads them.
    const auto patches = juce::File ("/home/someone/Library/Application Support/Ombrevane/Presets");
    const auto file = juce::File ("/home/someone/Ghost Capstan.lwtp");

    // Each kind lists phrases its message must contain, not the whole text.
    const struct { Kind kind; std::vector<juce::String> says; } cases[] = {
        { Kind::patch, { "\"Ghost Capstan.lwtp\" is a patch, not a saved state", "nothing has changed", patches.getFullPathName(),
                         "step to it with the patch bar's arrows" } },
        { Kind::notSavedState, { "is not a saved state", "\"Save current state...\"" } },
        { Kind::notAFile, { "is not a file (it is a folder, a pipe or a device)" } },
        { Kind::tooLarge, { "is larger than a saved state can be (1 MiB)" } },
        { Kind::unreadable, { "Couldn't read from the specified file!" } },
    };

    // The title is the same whatever the kind.
    EXPECT_EQ (SavedStateFile::problemTitle(), "Error whilst loading");

    for (const auto& c : cases)
    {
        // The patches folder is passed so the patch message can name it.
        const auto text = SavedStateFile::problemText (c.kind, file, patches);

        for (const auto& phrase : c.says)
            EXPECT_TRUE (text.contains (phrase)) << "no \"" << phrase << "\" in\n" << text;
    }
}
