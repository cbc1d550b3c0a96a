/*
 * Loads the built plug-in once per format for the host tests, and provides helpers to prepare it
 * and read its parameters. HostedPluginLoader is a function-local static. Its constructor finds
 * the VST3 bundle from the binary's path and scans the LV2 bundle's folder, keeping one
 * description per format. create then instantiates from that description, recording a gtest
 * failure and returning null when either step failed. findParameter and parameterValues both go
 * through productParameters, which leaves out the bypass parameter, so their order matches.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
const char* const lv2Uri = "https://ombrevane.audio/plugins/ombrevane";

juce::PluginDescription findOnly (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, fileOrIdentifier);

    // Zero or several matches leave an empty description, which create reports as a bundle that
    // was not found.
    if (found.size() != 1)
        return {};

    return *found.getFirst();
}
} // namespace

juce::String toString (PluginKind kind)
{
    return kind == PluginKind::vst3 ? "VST3" : "LV2";
}

HostedPluginLoader& HostedPluginLoader::instance()
{
    // Built on the first call, so scanning happens only once per process.
    static HostedPluginLoader loader;
    return loader;
}

HostedPluginLoader::HostedPluginLoader()
{
    // Ombrevane.vst3/Contents/x86_64-linux/Ombrevane.so -> Ombrevane.vst3
    const auto vst3Bundle = juce::File (OMBREVANE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    // Goes three folders up from the shared library to reach the bundle folder itself.
    vst3Description = findOnly (vst3, vst3Bundle.getFullPathName());

    // The LV2 format knows plug-ins by URI; it finds the built bundle once the
    // folder holding it has been scanned.
    const auto lv2Folder = juce::File (OMBREVANE_LV2_BUNDLE).getParentDirectory();
    lv2.searchPathsForPlugins (juce::FileSearchPath (lv2Folder.getFullPathName()), false, false);
    lv2Description = findOnly (lv2, lv2Uri);
}

const juce::PluginDescription& HostedPluginLoader::description (PluginKind kind) const
{
    return kind == PluginKind::vst3 ? vst3Description : lv2Description;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginLoader::create (PluginKind kind, double sampleRate, int blockSize)
{
    auto& format = kind == PluginKind::vst3 ? static_cast<juce::AudioPluginFormat&> (vst3)
                                            : static_cast<juce::AudioPluginFormat&> (lv2);
    const auto& desc = description (kind);

    // An empty identifier means findOnly matched nothing in the constructor.
    if (desc.fileOrIdentifier.isEmpty())
    {
        ADD_FAILURE() << "the built " << toString (kind) << " bundle was not found";
        return {};
    }

    juce::String error;
    auto plugin = format.createInstanceFromDescription (desc, sampleRate, blockSize, error);

    if (plugin == nullptr)
        ADD_FAILURE() << "the " << toString (kind) << " plug-in did not load: " << error;

    return plugin;
}

bool prepareHosted (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, int channels)
{
    // Any channel count other than 1 gives stereo; one input bus and one output bus are set.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // A layout can only change while the plug-in is not running.
    plugin.releaseResources();

    if (! plugin.setBusesLayout (layout))
        return false;

    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

std::vector<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;

    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            result.push_back (parameter);

    return result;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : productParameters (plugin))
        if (parameter->getName (1024) == name)
            return parameter;

    ADD_FAILURE() << "the host shows no parameter named \"" << name << "\"";
    return nullptr;
}

std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (auto* parameter : productParameters (plugin))
        values.push_back (parameter->getValue());

    return values;
}
