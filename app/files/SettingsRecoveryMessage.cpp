/*
 * Builds the one-time notice about an unusable settings file. The text has three paragraphs, each
 * from a SettingsRecovery::Report: what was wrong, where the file went, and what the application
 * started with. Each helper reads only the report's fields, so the text always matches what load()
 * did.
 */
#include "app/files/SettingsRecoveryMessage.h"

#include "app/files/SettingsFileSiblings.h"

namespace
{
using Condition = SettingsFileReader::Condition;

juce::String whatWasWrong (Condition problem)
{
    switch (problem)
    {
        case Condition::notAFile:     return "it is not a file (a folder, a pipe or a device has its name).";
        case Condition::tooLarge:     return "it is far larger than a settings file can be.";
        case Condition::unreadable:   return "it cannot be read.";
        case Condition::stateDamaged: return "the effect's state stored in it is damaged.";
        // load() makes no report for good or missing files, so these two and damaged share the
        // generic wording.
        case Condition::good:
        case Condition::missing:
        case Condition::damaged:      break;
    }

    return "it is damaged (cut short, overwritten or not a settings file at all).";
}

juce::String whereItIs (const SettingsRecovery::Report& report)
{
    // An empty keptAs means the damaged file still has the settings file's name, which is also why
    // saving stays off.
    if (report.keptAs == juce::File())
        return "It could not be moved aside, so it stays where it is and Ombrevane will not save its settings "
               "until it is removed.";

    return "It has been kept, unchanged, as:\n" + report.keptAs.getFullPathName();
}

juce::String whatWasRestored (const SettingsRecovery::Report& report)
{
    // Restoring returns early, and fallBack() sets no damaged backup in that case, so no backup
    // line is needed here.
    if (report.restoredFromBackup)
        return "Ombrevane has restored the last good copy of its settings (the effect's state, the audio device "
               "and the window position as they were then) from:\n"
               + SettingsFileSiblings::backupFor (report.settingsFile).getFullPathName();

    // The choice follows keptOtherSettings: true only when the file's sole fault was its stored
    // state and no backup was good.
    juce::String text = report.keptOtherSettings
                            ? "There is no good copy of the settings, so the effect starts from its default state; "
                              "the audio device and the other settings are kept."
                            : "There is no good copy of the settings, so Ombrevane starts with its default settings.";

    // Added only when a backup existed and was moved aside as damaged.
    if (report.damagedBackupKeptAs != juce::File())
        text << "\n\nThe damaged backup has been kept as:\n" << report.damagedBackupKeptAs.getFullPathName();

    return text;
}
} // namespace

namespace SettingsRecoveryMessage
{
juce::String title()
{
    return "Settings file damaged";
}

juce::String text (const SettingsRecovery::Report& report)
{
    // Paragraphs are separated by blank lines; the first one starts with the file's full path.
    return "Ombrevane could not use its settings file " + report.settingsFile.getFullPathName() + ": "
           + whatWasWrong (report.problem) + "\n\n" + whereItIs (report) + "\n\n" + whatWasRestored (report);
}
}
