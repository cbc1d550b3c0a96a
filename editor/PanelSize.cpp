/*
 * Keeps the chosen panel size in a small key=value settings file, with a process-wide fallback for
 * when writing fails. load prefers a choice that could not be saved, then the first size line in
 * the file. save replaces the file atomically and reports whether an earlier failure was already
 * reported, so the user is told once per run of failures.
 */
#include "editor/PanelSize.h"

#include "io/AtomicFile.h"
#include "io/NumberText.h"
#include "io/SmallFileReader.h"

#include <algorithm>
#include <optional>

namespace
{
// Passed to the reader as a size limit; any outcome other than a full read makes load give the
// standard size.
constexpr size_t largestSettingsFile = 256;

// A choice the file could not take, kept for the panels this process opens
// until a save succeeds. Panels live on the message thread only.
std::optional<int> unsavedChoice;

bool isChoice (int percent)
{
    return std::find (PanelSize::choices.begin(), PanelSize::choices.end(), percent) != PanelSize::choices.end();
}

// A size written as whole decimal digits that is one of the choices.
std::optional<int> choiceIn (const juce::String& text)
{
    const auto number = NumberText::decimal (text);

    // Whole digits only: "150" passes, but "+150", "150.0" or "1.5e2" are refused even when the
    // number parser accepts them.
    if (! text.containsOnly ("0123456789") || ! number.has_value())
        return std::nullopt;

    for (const auto percent : PanelSize::choices)
        if (*number == (double) percent)
            return percent;

    return std::nullopt;
}
} // namespace

juce::File PanelSize::settingsFile()
{
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of ~/.config.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto configFolder = juce::File::isAbsolutePath (xdg)
                                  ? juce::File (xdg)
                                  : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return configFolder.getChildFile ("Ombrevane").getChildFile ("panel.conf");
}

int PanelSize::load()
{
    if (unsavedChoice.has_value())
        return *unsavedChoice;

    juce::MemoryBlock data;

    if (SmallFileReader::read (settingsFile(), largestSettingsFile, data) != SmallFileReader::Outcome::read)
        return standard;

    for (const auto& line : juce::StringArray::fromLines (data.toString()))
    {
        // Only the first line whose key trims to "size" counts; a bad value there gives the
        // standard size without looking at later lines.
        if (! line.contains ("=") || line.upToFirstOccurrenceOf ("=", false, false).trim() != "size")
            continue;

        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        return choiceIn (value).value_or (standard);
    }

    return standard;
}

PanelSize::SaveOutcome PanelSize::save (int percent)
{
    if (! isChoice (percent))
        return SaveOutcome::refused;

    const auto file = settingsFile();
    const juce::String text = "size=" + juce::String (percent) + "\n";

    // The folder and the atomic replace must both succeed; success also drops any choice kept in
    // memory.
    if (file.getParentDirectory().createDirectory().wasOk()
        && AtomicFile::replaceWithData (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())).wasOk())
    {
        unsavedChoice.reset();
        return SaveOutcome::saved;
    }

    // notSaved comes only on the first failure since the last success, so the user is told once;
    // later failures give notSavedAgain.
    const bool toldBefore = unsavedChoice.has_value();
    unsavedChoice = percent;
    return toldBefore ? SaveOutcome::notSavedAgain : SaveOutcome::notSaved;
}

juce::PopupMenu PanelSize::menu (int currentPercent)
{
    juce::PopupMenu sizes;
    sizes.addSectionHeader ("Panel size");

    for (const auto percent : choices)
        sizes.addItem (percent, juce::String (percent) + " %", true, percent == currentPercent);

    return sizes;
}
