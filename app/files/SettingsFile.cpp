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
    getAllProperties().addArray (values);
}

SettingsFile::~SettingsFile()
{
    stopTimer();
    saveIfNeeded();
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock guard (getLock());
    return ! needsWriting || save();
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    startTimer (saveDelayMilliseconds);
}

void SettingsFile::timerCallback()
{
    stopTimer();
    saveIfNeeded();
}

bool SettingsFile::save()
{
    if (! canSave || ! file.getParentDirectory().createDirectory())
        return false;

    const auto text = SettingsDocument::write (getAllProperties());
    const auto onDisk = SettingsFileReader::read (file);

    if (onDisk.condition == SettingsFileReader::Condition::good)
    {
        if (onDisk.bytes == text)
        {
            needsWriting = false;
            return true;
        }

        AtomicFile::replaceWithData (SettingsFileSiblings::backupFor (file), onDisk.bytes);
    }
    else if (onDisk.condition != SettingsFileReader::Condition::missing
             && SettingsFileSiblings::keepAsDamaged (file, juce::Time::getCurrentTime()) == juce::File())
    {
        return false;
    }

    if (! AtomicFile::replaceWithData (file, text))
        return false;

    needsWriting = false;
    return true;
}
