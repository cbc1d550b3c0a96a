/*
 * Decides what the application starts with. A good or missing file is used as it is, with no
 * report. Any other file is moved aside as damaged, and canSave records whether that worked.
 * fallBack() then tries the backup and, failing that, keeps the non-state settings of a file whose
 * only fault is its stored state.
 */
#include "app/files/SettingsRecovery.h"

#include "app/files/SettingsFileSiblings.h"
#include "io/AtomicFile.h"

namespace
{
using Condition = SettingsFileReader::Condition;

void fallBack (SettingsRecovery::Start& start, const SettingsFileReader::Reading& damaged, juce::Time now)
{
    auto& report = *start.report;
    const auto backupFile = SettingsFileSiblings::backupFor (report.settingsFile);
    const auto backup = SettingsFileReader::read (backupFile);

    if (backup.condition == Condition::good)
    {
        // The damaged file's values are discarded here, even when only its state was bad.
        start.values = backup.values;
        report.restoredFromBackup = true;

        // Written now, so the restored settings are in place even if this
        // session ends without a quit.
        if (start.canSave)
            AtomicFile::replaceWithData (report.settingsFile, backup.bytes);

        return;
    }

    // A backup that exists but is not good is moved aside too, so the next save cannot copy a bad
    // file over the backup.
    if (backup.condition != Condition::missing)
        report.damagedBackupKeptAs = SettingsFileSiblings::keepAsDamaged (backupFile, now);

    if (damaged.condition == Condition::stateDamaged)
    {
        start.values = damaged.values;
        // Only the stored state is dropped; the other keys of the file come through unchanged.
        start.values.remove (SettingsDocument::storedStateKey);
        report.keptOtherSettings = true;
    }
}
} // namespace

namespace SettingsRecovery
{
Start load (const juce::File& settingsFile, juce::Time now)
{
    const auto reading = SettingsFileReader::read (settingsFile);
    Start start;

    if (reading.condition == Condition::good)
        start.values = reading.values;

    // A missing file gives empty values and canSave true, so the first change writes a new file.
    if (reading.condition == Condition::good || reading.condition == Condition::missing)
        return start;

    start.report = Report {};
    start.report->problem = reading.condition;
    start.report->settingsFile = settingsFile;
    start.report->keptAs = SettingsFileSiblings::keepAsDamaged (settingsFile, now);
    start.canSave = start.report->keptAs != juce::File();

    fallBack (start, reading, now);
    return start;
}
}
