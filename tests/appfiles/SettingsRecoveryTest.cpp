// The settings file at start and at every write, on a real folder: a file
// that cannot be used is kept under a name that says so, the last good copy
// takes its place, and nothing the user had is ever overwritten or deleted.

#include "app/files/SettingsFile.h"
#include "app/files/SettingsFileSiblings.h"
#include "app/files/SettingsRecovery.h"
#include "app/files/SettingsRecoveryMessage.h"
#include "SettingsFixtures.h"

#include "../state/FileSyncRecorder.h"
#include "../support/AddressSpaceLimit.h"
#include "../support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace
{
using Condition = SettingsFileReader::Condition;
using namespace SettingsFixtures;

// Distinct dampings for the backup and the current file, so the state a start loads tells which
// copy it came from.
constexpr float backupDamping = 0.61f;
constexpr float currentDamping = 0.83f;

class SettingsRecoveryTest : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return folder().getChildFile ("Ombrevane.settings"); }
    // Named by SettingsFileSiblings, as the code under test names it.
    juce::File backupFile() const { return SettingsFileSiblings::backupFor (settingsFile()); }
    juce::File folder() const { return juce::File (temporary.path().string()); }

    static void write (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    static juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // Not a FIFO, a device or a huge file, which reading would block on or fill memory with.
    static bool isSmallRegularFile (const juce::File& file)
    {
        struct stat status {};
        // lstat does not follow links, so a link to /dev/zero counts as not regular; 1 << 20 is 1
        // MiB.
        return lstat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode) && status.st_size < (1 << 20);
    }

    // Sorted by name: a backup's kept copy sorts before the settings file's, and a numbered copy
    // after its plain one, which the indexed checks below rely on.
    juce::Array<juce::File> keptAsDamaged() const
    {
        auto files = folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*.damaged-*");
        files.sort();
        return files;
    }

    SettingsRecovery::Start load()
    {
        // Passes the fixed time in now, so kept files get a predictable suffix.
        return SettingsRecovery::load (settingsFile(), now);
    }

    const juce::Time now { 2025, 0, 15, 10, 32, 7 };   // 15 Jan 2025 10:32:07

private:
    TemporaryFolder temporary { "ombrevane-settings" };
};

// How a case puts its damaged settings file in place.
using Placer = std::function<void (const juce::File&)>;

// The bytes are captured by value, so the placer outlives the block it was built from.
Placer bytes (const juce::MemoryBlock& content)
{
    return [content] (const juce::File& file) { ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize())); };
}
} // namespace

TEST_F (SettingsRecoveryTest, ADamagedFileIsKeptAndTheBackupTakesItsPlace)
{
    const auto good = goodSettings (currentDamping);

    // Each case puts something unusable at the settings path: bytes that do not parse, a state
    // that does not restore, something that is not a file, or a file too large, with the condition
    // the report must name.
    const struct { const char* name; Placer place; Condition problem; } cases[] = {
        { "cut at half", bytes (firstBytes (good, 0.5)), Condition::damaged },
        { "cut at 90 %", bytes (firstBytes (good, 0.9)), Condition::damaged },
        { "zero-filled", bytes (zeroFilled (good)), Condition::damaged },
        { "garbage", bytes (garbage (good.getSize())), Condition::damaged },
        { "the parser-hang reproducer", bytes (settingsParserHang()), Condition::damaged },
        { "a parser hang inside a value", bytes (parserHangInsideAValue()), Condition::damaged },
        { "a damaged state", bytes (withDamagedState (currentDamping)), Condition::stateDamaged },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.getChildFile ("inside").create().wasOk()); }, Condition::notAFile },
        { "a FIFO", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, Condition::notAFile },
        { "a link to /dev/zero", [] (const juce::File& f) { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (f, false)); },
          Condition::notAFile },
        { "a 2 GB sparse file", [] (const juce::File& f) {
              ASSERT_TRUE (f.create().wasOk());
              // 2LL << 30 is 2 GiB, sparse, so only a size check can reject it.
              ASSERT_EQ (truncate (f.getFullPathName().toRawUTF8(), 2LL << 30), 0); }, Condition::tooLarge },
    };

    // A regression would read /dev/zero or the sparse file into memory.
    const AddressSpaceLimit limit (512LL * 1024 * 1024);

    // Each pass starts with the same good backup and one damaged file, and ends by emptying the
    // folder so no kept file carries over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto backup = goodSettings (backupDamping);
        write (backupFile(), backup);
        c.place (settingsFile());
        // Only a small regular file is read for comparison; for a folder, FIFO, link or sparse
        // file the kept copy's bytes are not compared.
        const auto damagedBytes = isSmallRegularFile (settingsFile()) ? contentsOf (settingsFile()) : juce::MemoryBlock();

        const auto start = load();

        ASSERT_TRUE (start.report.has_value());
        EXPECT_EQ (start.report->problem, c.problem);
        EXPECT_TRUE (start.report->restoredFromBackup);
        EXPECT_TRUE (start.canSave);
        // The restored state must have the backup's damping, not the current file's, within float
        // rounding.
        EXPECT_NEAR (dampingIn (start.values["filterState"]), backupDamping, 1.0e-4f);

        // The damaged file is beside it, untouched; the backup is the settings file again.
        const auto kept = keptAsDamaged();
        ASSERT_EQ (kept.size(), 1);
        EXPECT_EQ (kept[0], start.report->keptAs);
        // The suffix is the fixed time, from year to second.
        EXPECT_EQ (kept[0].getFileName(), "Ombrevane.settings.damaged-20250115-103207");
        if (! damagedBytes.isEmpty())
        {
            EXPECT_EQ (contentsOf (kept[0]), damagedBytes);
        }
        // Both files hold the backup's bytes: the backup still exists beside its restored copy.
        EXPECT_EQ (contentsOf (settingsFile()), backup);
        EXPECT_EQ (contentsOf (backupFile()), backup);

        ASSERT_TRUE (folder().deleteRecursively());
        ASSERT_TRUE (folder().createDirectory().wasOk());
    }
}

TEST_F (SettingsRecoveryTest, WithoutAGoodBackupOnlyWhatIsDamagedIsLeftBehind)
{
    // A damaged state: the other settings stay, the effect starts from its defaults.
    write (settingsFile(), withDamagedState (currentDamping));
    // With no backup only the state is dropped: filterState is gone while the device setup and
    // window position remain.
    auto start = load();

    ASSERT_TRUE (start.report.has_value());
    EXPECT_TRUE (start.report->keptOtherSettings);
    EXPECT_FALSE (start.values.containsKey ("filterState"));
    EXPECT_EQ (start.values["audioSetup"], deviceSetup());
    EXPECT_EQ (start.values["windowX"], "120");

    // A damaged file and a damaged backup: both kept, defaults.
    write (settingsFile(), garbage (300));
    // Half of a good file: the backup cannot be used either.
    write (backupFile(), firstBytes (goodSettings (backupDamping), 0.5));
    start = load();

    ASSERT_TRUE (start.report.has_value());
    EXPECT_FALSE (start.report->restoredFromBackup);
    EXPECT_FALSE (start.report->keptOtherSettings);
    // No values, and neither file left under its own name: both were moved aside.
    EXPECT_EQ (start.values.size(), 0);
    EXPECT_TRUE (start.report->damagedBackupKeptAs.existsAsFile());
    EXPECT_FALSE (backupFile().exists());
    EXPECT_FALSE (settingsFile().exists());

    // The three damaged files, none replacing another: the second settings
    // file kept at the same second gets a number.
    const auto kept = keptAsDamaged();
    // Three: the file with the damaged state from the first load, the damaged backup, and the
    // garbage file, kept at the same second as the first and so given -2.
    ASSERT_EQ (kept.size(), 3);
    EXPECT_EQ (kept[0].getFileName(), "Ombrevane.settings.backup.damaged-20250115-103207");
    EXPECT_EQ (kept[1].getFileName(), "Ombrevane.settings.damaged-20250115-103207");
    EXPECT_EQ (kept[2].getFileName(), "Ombrevane.settings.damaged-20250115-103207-2");
    EXPECT_EQ (contentsOf (kept[2]), garbage (300));
}

TEST_F (SettingsRecoveryTest, GoodAndMissingFilesAreUsedAsTheyAre)
{
    // An empty folder is a first start: no report, no values.
    auto start = load();
    EXPECT_FALSE (start.report.has_value());
    EXPECT_EQ (start.values.size(), 0);

    // A backup without a settings file is a first start: the user deleted the file.
    write (backupFile(), goodSettings (backupDamping));
    // The backup alone is not restored: no settings file appears.
    start = load();
    EXPECT_FALSE (start.report.has_value());
    EXPECT_EQ (start.values.size(), 0);
    EXPECT_FALSE (settingsFile().exists());

    const auto good = goodSettings (currentDamping);
    write (settingsFile(), good);
    start = load();
    EXPECT_FALSE (start.report.has_value());
    EXPECT_EQ (start.values, applicationValues (currentDamping));
    // A good file is read, not rewritten, and nothing is kept as damaged.
    EXPECT_EQ (contentsOf (settingsFile()), good);
    EXPECT_TRUE (keptAsDamaged().isEmpty());
}

TEST_F (SettingsRecoveryTest, WritesBackUpTheGoodFileTheyReplaceAndKeepADamagedOne)
{
    const auto first = goodSettings (currentDamping);
    write (settingsFile(), first);

    // Built from the values a start loaded, so the first save has no change to write.
    SettingsFile settings (settingsFile(), load().values, true, 3000);
    EXPECT_TRUE (settings.saveIfNeeded());
    EXPECT_FALSE (backupFile().exists()) << "nothing changed, nothing written";

    settings.setValue ("windowX", 300);
    // The first real write backs up the file it replaces: the backup holds the original bytes.
    ASSERT_TRUE (settings.saveIfNeeded());
    EXPECT_EQ (contentsOf (backupFile()), first);
    EXPECT_EQ (SettingsFileReader::read (settingsFile()).values["windowX"], "300");

    // The same values again write nothing.
    const auto second = contentsOf (settingsFile());
    // A change and its undo leave the values as saved, so no write happens and the backup is still
    // the first file, not the second.
    settings.setValue ("windowX", 301);
    settings.setValue ("windowX", 300);
    ASSERT_TRUE (settings.saveIfNeeded());
    EXPECT_EQ (contentsOf (backupFile()), first);

    // A file damaged while the application runs is kept, not overwritten,
    // and the backup stays the last good copy.
    write (settingsFile(), zeroFilled (second));
    settings.setValue ("windowY", 40);
    ASSERT_TRUE (settings.saveIfNeeded());

    ASSERT_EQ (keptAsDamaged().size(), 1);
    EXPECT_EQ (contentsOf (keptAsDamaged()[0]), zeroFilled (second));
    // The zeroed file is not backed up: the backup keeps the last good copy, and the new file
    // holds the new value.
    EXPECT_EQ (contentsOf (backupFile()), first);
    EXPECT_EQ (SettingsFileReader::read (settingsFile()).values["windowY"], "40");
}

TEST_F (SettingsRecoveryTest, ADamagedFileThatCannotBeMovedIsNeverWritten)
{
    const auto damaged = garbage (100);
    write (settingsFile(), damaged);

    // Nothing was loaded from the garbage file; the save must fail with the message and leave its
    // bytes as they were.
    SettingsFile settings (settingsFile(), {}, false, 3000);
    settings.setValue ("windowX", 1);

    const auto saved = settings.saveIfNeeded();
    EXPECT_TRUE (saved.getErrorMessage().contains ("is damaged and could not be moved aside")) << saved.getErrorMessage();
    EXPECT_EQ (contentsOf (settingsFile()), damaged);
}

// On a full disk or in a read-only folder the file and its backup stay as
// they were, and the failure says why in the line the application prints
// on stderr when it quits.
TEST_F (SettingsRecoveryTest, AWriteThatCannotBeMadeLeavesTheFileAsItWasAndSaysWhy)
{
    const auto disk = std::filesystem::path (folder().getFullPathName().toStdString()) / "disk";
    const auto file = juce::File (disk.string()).getChildFile ("Ombrevane.settings");
    const auto good = goodSettings (currentDamping);

    // Each refusal is brought about through a member function pointer on the small file system,
    // after the file is written and loaded, so only the save meets it.
    for (const auto& c : diskRefusals)
    {
        SCOPED_TRACE (c.what);
        // A 256 KiB file system for this case alone; where it cannot be mounted the test is
        // skipped with the reason.
        SmallFileSystem small (disk, 256 * 1024);

        if (! small.mounted())
            GTEST_SKIP() << small.whyNot();

        write (file, good);
        // Loaded before the refusal, then given a tempo change so the save has something to write.
        SettingsFile settings (file, SettingsRecovery::load (file, now).values, true, 3000);
        settings.setValue ("tempo", "97.5");
        (small.*c.bringAbout)();

        const auto saved = settings.saveIfNeeded();
        ASSERT_TRUE (saved.failed());
        EXPECT_EQ (contentsOf (file), good);
        // No backup is left behind either.
        EXPECT_FALSE (SettingsFileSiblings::backupFor (file).exists());
        // The message names the path and the system's reason, then what the file still holds.
        EXPECT_EQ (SettingsFile::notSavedMessage (file, saved),
                   "ombrevane: the settings were not saved (cannot write " + file.getFullPathName() + ": " + c.systemReason
                       + "); Ombrevane.settings keeps the settings it had, without the latest changes");
    }
}

TEST_F (SettingsRecoveryTest, WritesReachTheDiskBeforeTheyReplaceTheFile)
{
    write (settingsFile(), goodSettings (currentDamping));
    SettingsFile settings (settingsFile(), load().values, true, 3000);
    settings.setValue ("windowX", 7);

    // The recorder exists throughout the save and is then asked about the settings file's path and
    // its folder's.
    FileSyncRecorder recorder;
    ASSERT_TRUE (settings.saveIfNeeded());
    EXPECT_TRUE (recorder.replacedDurably (settingsFile().getFullPathName().toStdString(),
                                           folder().getFullPathName().toStdString()));
}

TEST_F (SettingsRecoveryTest, TheMessageSaysWhatWasWrongWhereItIsAndWhatWasRestored)
{
    // A base report, copied for each case and changed only by that case's lambda.
    SettingsRecovery::Report report;
    report.settingsFile = settingsFile();
    report.keptAs = settingsFile().getSiblingFile ("Ombrevane.settings.damaged-20250115-103207");

    // The "backup damaged too" lambda captures this to name a file beside the backup.
    const struct { const char* name; std::function<void (SettingsRecovery::Report&)> change; std::vector<juce::String> says; } cases[] = {
        { "restored", [] (auto& r) { r.restoredFromBackup = true; },
          { "could not use its settings file " + settingsFile().getFullPathName() + ": it is damaged",
            "kept, unchanged, as:\n" + report.keptAs.getFullPathName(),
            "restored the last good copy", backupFile().getFullPathName() } },
        { "state damaged, no backup", [] (auto& r) { r.problem = Condition::stateDamaged; r.keptOtherSettings = true; },
          { "the effect's state stored in it is damaged", "the effect starts from its default state",
            "the audio device and the other settings are kept" } },
        { "backup damaged too", [this] (auto& r) { r.damagedBackupKeptAs = backupFile().getSiblingFile ("b.damaged"); },
          { "starts with its default settings", "The damaged backup has been kept as:\n" + backupFile().getSiblingFile ("b.damaged").getFullPathName() } },
        { "not moved", [] (auto& r) { r.problem = Condition::notAFile; r.keptAs = juce::File(); },
          { "it is not a file", "could not be moved aside", "will not save its settings" } },
    };

    for (const auto& c : cases)
    {
        auto changed = report;
        c.change (changed);
        // Only the listed phrases are checked, so the wording around them can change.
        const auto text = SettingsRecoveryMessage::text (changed);

        for (const auto& phrase : c.says)
            EXPECT_TRUE (text.contains (phrase)) << c.name << ": no \"" << phrase << "\" in\n" << text;
    }
}
