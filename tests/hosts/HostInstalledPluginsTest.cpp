// The plug-ins as a system-wide install leaves them: `cmake --install` into
// a temporary prefix, then found the way hosts find system-wide plug-ins, by
// scanning the prefix's lib/vst3 and lib/lv2 (as /usr/lib/vst3 and
// /usr/lib/lv2), loaded and played.

#include "HostAudio.h"
#include "HostTestNames.h"

#include "../support/InstallPrefix.h"
#include "../support/TemporaryFolder.h"

#include <cstdlib>

namespace
{
const juce::String lv2Uri = "https://ombrevane.audio/plugins/ombrevane";

class HostInstalledPluginsTest : public ::testing::TestWithParam<PluginKind>
{
protected:
    void SetUp() override
    {
        // Nothing in a home folder's ~/.vst3 or ~/.lv2 takes part.
        setenv ("HOME", home.path().c_str(), 1);
        ASSERT_EQ (prefix.error(), "");
    }

    juce::File installedFolder (const char* name) const { return juce::File ((prefix.path() / "lib" / name).string()); }

    // What a host's scan of the installed folder offers, and the one
    // description of Ombrevane in it.
    juce::PluginDescription scanVst3 (juce::VST3PluginFormat& format) const
    {
        const auto folder = installedFolder ("vst3");
        const auto found = format.searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), true, false);
        EXPECT_EQ (found, juce::StringArray { folder.getChildFile ("Ombrevane.vst3").getFullPathName() });

        juce::OwnedArray<juce::PluginDescription> types;

        for (const auto& file : found)
            format.findAllTypesForFile (types, file);

        return types.size() == 1 ? *types.getFirst() : juce::PluginDescription();
    }

    juce::PluginDescription scanLv2 (juce::LV2PluginFormat& format) const
    {
        // JUCE's LV2 host reads the usual system folders when it starts; no
        // Ombrevane may be installed there, or it would stand in for the one
        // under test.
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, lv2Uri);
        EXPECT_TRUE (types.isEmpty()) << "an Ombrevane LV2 is installed system-wide: " << types.getFirst()->fileOrIdentifier;

        const auto found = format.searchPathsForPlugins (juce::FileSearchPath (installedFolder ("lv2").getFullPathName()), false, false);
        EXPECT_TRUE (found.contains (lv2Uri)) << found.joinIntoString (", ");

        types.clear();
        format.findAllTypesForFile (types, lv2Uri);
        return types.size() == 1 ? *types.getFirst() : juce::PluginDescription();
    }

    TemporaryFolder home { "ombrevane-host-home" };
    InstallPrefix prefix { OMBREVANE_CMAKE_COMMAND, OMBREVANE_BINARY_DIR, { "plugins" } };
};
} // namespace

TEST_P (HostInstalledPluginsTest, FindsLoadsAndPlaysThePluginFromThePrefix)
{
    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    auto& format = GetParam() == PluginKind::vst3 ? static_cast<juce::AudioPluginFormat&> (vst3)
                                                  : static_cast<juce::AudioPluginFormat&> (lv2);

    const auto description = GetParam() == PluginKind::vst3 ? scanVst3 (vst3) : scanLv2 (lv2);
    ASSERT_TRUE (description.fileOrIdentifier.isNotEmpty()) << "the installed plug-in was not found";
    EXPECT_EQ (description.name, "Ombrevane");

    juce::String error;
    auto plugin = format.createInstanceFromDescription (description, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_EQ (productParameters (*plugin).size(), productParameterCount);
    ASSERT_TRUE (prepareHosted (*plugin, 48000.0, 512));

    auto audio = HostAudio::noise (2, 4096);
    HostAudio::processInBlocks (*plugin, audio, 512);
    EXPECT_EQ (HostAudio::countNonFinite (audio), 0);
    EXPECT_GT (HostAudio::peak (audio), 0.0f) << "the installed effect let nothing through";

    plugin->releaseResources();
}

OMBREVANE_FOR_EACH_FORMAT (HostInstalledPluginsTest);
