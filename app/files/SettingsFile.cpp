/*
 * Keeps the settings in memory and writes them to disk once changes settle. Each change marks them
 * unwritten and restarts a delay; the timer, saveIfNeeded() or the destructor then calls save().
 * save() compares the new text with the file's current bytes, copies a good old file to the backup
 * before replacing it, and moves a damaged one aside first. needsWriting is cleared only after a
 * write succeeds or the disk already holds the same text, so a failed save is tried again on the
 * next change or call.
 */
#include "app/files/SettingsFile.h"

#include "app/files/SettingsDocument.h"
#include "app/files/SettingsFileReader.h"
#include "app/files/SettingsFileSiblings.h"
#include "io/AtomicFile.h"

SettingsFile::SettingsFile (const juce::File& settingsFile, const juce::StringPairArray& values, bool mayWrite,
                            int millisecondsBeforeSaving)
    : juce::PropertySet (false),
      file (settingsFile),
      canSave (mayWrite),
      saveDelayMilliseconds (millisecondsBeforeSaving)
{
    // Filled through the raw array, so the loaded values never call propertyChanged() and starting
    // up writes nothing.
    getAllProperties().addArray (values);
}

SettingsFile::~SettingsFile()
{
    // Stopped first so the timer cannot fire during destruction; the last pending write happens on
    // the next line.
    stopTimer();
    saveIfNeeded();
}

juce::Result SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock guard (getLock());
    return needsWriting ? save() : juce::Result::ok();
}

juce::String SettingsFile::notSavedMessage (const juce::File& settingsFile, const juce::Result& failure)
{
    return "ombrevane: the settings were not saved (" + failure.getErrorMessage() + "); "
           + settingsFile.getFileName() + " keeps the settings it had, without the latest changes";
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    // The timer restarts on every change, so a burst of changes gives one write, a full delay
    // after the last.
    startTimer (saveDelayMilliseconds);
}

void SettingsFile::timerCallback()
{
    // Stopped before saving so a failing save is not repeated every period.
    stopTimer();
    saveIfNeeded();
}

juce::Result SettingsFile::save()
{
    if (! canSave)
        return juce::Result::fail (file.getFullPathName() + " is damaged and could not be moved aside");

    if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
        return juce::Result::fail ("cannot make the folder " + file.getParentDirectory().getFullPathName() + ": "
                                   + folder.getErrorMessage());

    const auto text = SettingsDocument::write (getAllProperties());
    const auto onDisk = SettingsFileReader::read (file);

    if (onDisk.condition == SettingsFileReader::Condition::good)
    {
        // The same text is already on disk, so nothing is written and the backup stays as it was.
        if (onDisk.bytes == text)
        {
            needsWriting = false;
            return juce::Result::ok();
        }

        AtomicFile::replaceWithData (SettingsFileSiblings::backupFor (file), onDisk.bytes);
    }
    else if (onDisk.condition != SettingsFileReader::Condition::missing
             && SettingsFileSiblings::keepAsDamaged (file, juce::Time::getCurrentTime()) == juce::File())
    {
        return juce::Result::fail (file.getFullPathName() + " is damaged and could not be moved aside");
    }

    if (const auto written = AtomicFile::replaceWithData (file, text); written.failed())
        return written;

    needsWriting = false;
    return juce::Result::ok();
}
