#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The two plug-in formats the build ships, loaded from the built bundles.
enum class PluginKind
{
    vst3,
    lv2
};

juce::String toString (PluginKind kind);

// Loads the built bundles through JUCE's hosting classes, as a host would:
// VST3PluginFormat for Ombrevane.vst3, LV2PluginFormat for Ombrevane.lv2
// (found by its URI once the build folder has been scanned). One loader
// lives for the whole test program and is used from the message thread.
class HostedPluginLoader
{
public:
    static HostedPluginLoader& instance();

    // A new instance of the plug-in, not yet prepared; fails the current test
    // (and returns null) when the format cannot load it.
    std::unique_ptr<juce::AudioPluginInstance> create (PluginKind kind, double sampleRate = 48000.0, int blockSize = 512);

    const juce::PluginDescription& description (PluginKind kind) const;

private:
    HostedPluginLoader();

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    juce::PluginDescription vst3Description;
    juce::PluginDescription lv2Description;
};

// Sets the stereo or mono layout and prepares, as a host does before it
// starts processing. False when the plug-in refuses the layout.
bool prepareHosted (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, int channels = 2);

// The product's own parameters as the host sees them: everything but the
// bypass switch the format wrappers add.
std::vector<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& plugin);

// How many there are: the 22 of the first release, "Tape Sync" and "Tape
// Drive Quality".
inline constexpr size_t productParameterCount = 24;

// The host's parameter with this display name; fails the test when missing.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// The normalised value of every product parameter, in productParameters order.
std::vector<float> parameterValues (juce::AudioPluginInstance& plugin);
