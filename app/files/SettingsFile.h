#pragma once

#include <juce_events/juce_events.h>

// The desktop application's settings as the standalone window reads and
// writes them: the key-value set of the framework's properties file, filled
// only with settings that passed the checks of SettingsRecovery, and written
// in the same layout (SettingsDocument) a set time after the last change and
// whenever saveIfNeeded() is called.
//
// Every write replaces the file atomically and durably (io/AtomicFile).
// Before a good settings file is replaced it is copied to the backup
// (SettingsFileSiblings::backupFor); a file found damaged at that moment is
// moved aside as damaged instead of being overwritten.
class SettingsFile : public juce::PropertySet,
                     private juce::Timer
{
public:
    // `canSave` false keeps everything in memory only (the file's name is
    // held by a damaged file that could not be moved aside).
    SettingsFile (const juce::File& file, const juce::StringPairArray& values, bool canSave,
                  int millisecondsBeforeSaving);
    ~SettingsFile() override;

    SettingsFile (const SettingsFile&) = delete;
    SettingsFile& operator= (const SettingsFile&) = delete;

    // Writes the settings when they changed since the last write. Ok when
    // they are on the disk; otherwise the reason, in one line, and the file
    // as it was.
    juce::Result saveIfNeeded();

    // The line the application prints on stderr when its settings could not
    // be saved at quit: where and why, and that the file keeps what it held.
    static juce::String notSavedMessage (const juce::File& file, const juce::Result& failure);

    const juce::File& getFile() const noexcept { return file; }

protected:
    void propertyChanged() override;

private:
    void timerCallback() override;
    juce::Result save();

    const juce::File file;
    const bool canSave;
    const int saveDelayMilliseconds;
    bool needsWriting = false;
};
