/*
 * Reads a settings file into one Condition, its bytes and its values. The small-file reader comes
 * first and limits the size to SettingsDocument::maximumBytes; only bytes it read are parsed as a
 * settings document. Two local overloads turn each stage's own result into the shared Condition.
 */
#include "app/files/SettingsFileReader.h"

#include "io/SmallFileReader.h"

namespace
{
using Condition = SettingsFileReader::Condition;

Condition conditionOf (SmallFileReader::Outcome outcome)
{
    switch (outcome)
    {
        case SmallFileReader::Outcome::missing:        return Condition::missing;
        case SmallFileReader::Outcome::notRegularFile: return Condition::notAFile;
        case SmallFileReader::Outcome::tooLarge:       return Condition::tooLarge;
        // read() only calls this for outcomes other than read, so that case is grouped with
        // unreadable.
        case SmallFileReader::Outcome::read:
        case SmallFileReader::Outcome::unreadable:     break;
    }

    return Condition::unreadable;
}

Condition conditionOf (SettingsDocument::Status status)
{
    switch (status)
    {
        case SettingsDocument::Status::good:         return Condition::good;
        case SettingsDocument::Status::stateDamaged: return Condition::stateDamaged;
        // Damaged, and any value outside the listed statuses, reports damaged.
        case SettingsDocument::Status::damaged:      break;
    }

    return Condition::damaged;
}
} // namespace

namespace SettingsFileReader
{
Reading read (const juce::File& file)
{
    Reading reading;
    const auto outcome = SmallFileReader::read (file, SettingsDocument::maximumBytes, reading.bytes);

    // A file that could not be read is never parsed, and its values stay empty.
    if (outcome != SmallFileReader::Outcome::read)
    {
        reading.condition = conditionOf (outcome);
        return reading;
    }

    auto document = SettingsDocument::read (reading.bytes.getData(), reading.bytes.getSize());
    reading.condition = conditionOf (document.status);
    reading.values = std::move (document.values);
    return reading;
}
}
