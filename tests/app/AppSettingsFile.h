#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <optional>

// The desktop application's settings file, as the end-to-end tests prepare
// it before a start and read it after a quit.
namespace AppSettingsFile
{
// Where the application keeps it on Linux for a given home folder.
std::filesystem::path locationForHome (const std::filesystem::path& home);

struct Seed
{
    bool selectJackSystemPorts = true;               // "audioSetup": JACK, the server's system ports
    std::optional<bool> muteInput;                   // "shouldMuteInput"
    std::optional<juce::Point<int>> windowPosition;  // "windowX", "windowY"
    juce::MemoryBlock filterState;                   // "filterState" when not empty
    juce::String lastStateFile;                      // "lastStateFile" when not empty
};

void write (const std::filesystem::path& file, const Seed& seed);

std::unique_ptr<juce::PropertiesFile> read (const std::filesystem::path& file);
}
