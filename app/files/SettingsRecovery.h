#pragma once

#include "app/files/SettingsFileReader.h"

#include <optional>

// What the application does at start with its settings file. A file that
// reads fine (or no file at all) is used as it is. Any other file is moved
// aside under a name that says it is damaged (SettingsFileSiblings), never
// overwritten or deleted, and the last good copy, the backup, takes its
// place. Without a good backup the application starts on its defaults,
// except that a file whose only fault is its stored state keeps its other
// settings (audio device, input mute, window position).
namespace SettingsRecovery
{
// What happened to a settings file that could not be used, for the message
// the user gets (SettingsRecoveryMessage).
struct Report
{
    SettingsFileReader::Condition problem = SettingsFileReader::Condition::damaged;
    juce::File settingsFile;
    juce::File keptAs;                  // File() when it could not be moved aside
    bool restoredFromBackup = false;
    bool keptOtherSettings = false;     // no good backup: all but the damaged state stays
    juce::File damagedBackupKeptAs;     // a damaged backup moved aside, when there was one
};

struct Start
{
    juce::StringPairArray values { false };   // the settings to start with
    std::optional<Report> report;              // set when the file could not be used as it was
    bool canSave = true;                       // false when a damaged file still has the settings file's name
};

// Reads `settingsFile`; when it cannot be used, keeps it as damaged (named
// for `now`) and falls back as described above. A restored backup is
// written as the settings file at once.
Start load (const juce::File& settingsFile, juce::Time now);
}
