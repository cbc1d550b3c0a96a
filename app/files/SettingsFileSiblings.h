#pragma once

#include <juce_core/juce_core.h>

// The files the application keeps beside its settings file: the backup of
// the last good settings file it replaced, and damaged settings files moved
// out of the way under a name that says so.
namespace SettingsFileSiblings
{
// "NAME.backup" beside `settingsFile`.
juce::File backupFor (const juce::File& settingsFile);

// Renames `file` (whatever it is: a file, a folder, a FIFO, a link) to the
// sibling "NAME.damaged-YYYYMMDD-HHMMSS" for `now`, with "-2", "-3"... added
// when that name is taken. Nothing that exists is ever replaced. The new
// name, or File() when the file could not be moved.
juce::File keepAsDamaged (const juce::File& file, juce::Time now);
}
