#include "editor/PanelSize.h"

#include "io/AtomicFile.h"
#include "io/SmallFileReader.h"

#include <algorithm>

namespace
{
constexpr size_t largestSettingsFile = 256;

bool isChoice (int percent)
{
    return std::find (PanelSize::choices.begin(), PanelSize::choices.end(), percent) != PanelSize::choices.end();
}
} // namespace

juce::File PanelSize::settingsFile()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto configFolder = juce::File::isAbsolutePath (xdg)
                                  ? juce::File (xdg)
                                  : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return configFolder.getChildFile ("Ombrevane").getChildFile ("panel.conf");
}

int PanelSize::load()
{
    juce::MemoryBlock data;

    if (SmallFileReader::read (settingsFile(), largestSettingsFile, data) != SmallFileReader::Outcome::read)
        return standard;

    for (const auto& line : juce::StringArray::fromLines (data.toString()))
    {
        if (! line.contains ("=") || line.upToFirstOccurrenceOf ("=", false, false).trim() != "size")
            continue;

        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        const auto percent = value.getIntValue();
        return value.containsOnly ("0123456789") && isChoice (percent) ? percent : standard;
    }

    return standard;
}

bool PanelSize::save (int percent)
{
    if (! isChoice (percent))
        return false;

    const auto file = settingsFile();

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    const juce::String text = "size=" + juce::String (percent) + "\n";
    return AtomicFile::replaceWithData (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::PopupMenu PanelSize::menu (int currentPercent)
{
    juce::PopupMenu sizes;
    sizes.addSectionHeader ("Panel size");

    for (const auto percent : choices)
        sizes.addItem (percent, juce::String (percent) + " %", true, percent == currentPercent);

    return sizes;
}
