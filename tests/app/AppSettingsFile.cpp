#include "AppSettingsFile.h"

namespace AppSettingsFile
{
std::filesystem::path locationForHome (const std::filesystem::path& home)
{
    return home / ".Ombrevane" / "Ombrevane.settings";
}

namespace
{
juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    return options;
}

// JUCE's JACK devices are named after JACK clients: the input device is a
// client with output ports and the output device one with input ports, here
// the server's own "system" client. No rate or buffer size is given, so the
// application has to fill them in when it stores the setup again.
std::unique_ptr<juce::XmlElement> jackDeviceSetup()
{
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", "JACK");
    setup->setAttribute ("audioOutputDeviceName", "system");
    setup->setAttribute ("audioInputDeviceName", "system");
    return setup;
}
} // namespace

void write (const std::filesystem::path& file, const Seed& seed)
{
    std::filesystem::create_directories (file.parent_path());
    const juce::File target (file.string());

    {
        juce::PropertiesFile properties (target, fileOptions());

        if (seed.selectJackSystemPorts)
            properties.setValue ("audioSetup", jackDeviceSetup().get());

        if (seed.muteInput.has_value())
            properties.setValue ("shouldMuteInput", *seed.muteInput);

        if (seed.windowPosition.has_value())
        {
            properties.setValue ("windowX", seed.windowPosition->x);
            properties.setValue ("windowY", seed.windowPosition->y);
        }

        if (! seed.filterState.isEmpty())
            properties.setValue ("filterState", seed.filterState.toBase64Encoding());

        if (seed.lastStateFile.isNotEmpty())
            properties.setValue ("lastStateFile", seed.lastStateFile);

        properties.save();
    }
}

std::unique_ptr<juce::PropertiesFile> read (const std::filesystem::path& file)
{
    return std::make_unique<juce::PropertiesFile> (juce::File (file.string()), fileOptions());
}
}
