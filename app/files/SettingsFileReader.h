#pragma once

#include "app/files/SettingsDocument.h"

// Reads the settings file (or its backup) from the disk: only a regular
// file of at most SettingsDocument::maximumBytes is read (state/
// SmallFileReader, which never blocks on a FIFO or reads a device), and its
// text through SettingsDocument.
namespace SettingsFileReader
{
enum class Condition
{
    good,           // read, and its stored state (if any) restores
    missing,        // nothing at that path
    notAFile,       // a folder, FIFO, device or socket has its name
    tooLarge,       // larger than a settings file can be
    unreadable,     // no permission, or a read error
    damaged,        // not a settings document
    stateDamaged    // a settings document whose stored state cannot be restored
};

struct Reading
{
    Condition condition = Condition::missing;
    juce::MemoryBlock bytes;                   // the file's bytes, when it could be read
    juce::StringPairArray values { false };    // see SettingsDocument::Reading
};

Reading read (const juce::File& file);
}
