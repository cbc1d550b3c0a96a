// Every reset a host asks for starts from silence: after playing, nothing of
// what was played comes out before the next input. Hosts reset a plug-in by
// preparing it again with the same settings (every host), with the VST3's
// setProcessing (false) and (true) (JUCE's host's reset), and by deactivating
// and activating an LV2 instance again (Ardour at every export and at a
// locate that flushes its plug-ins; JUCE's LV2 host never does, so that one
// goes through lilv itself).

#include "HostAudio.h"
#include "HostSettings.h"
#include "HostTestNames.h"
#include "Lv2DirectHost.h"

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Noise, then a moment of silence in which the echoes and the tank ring.
void playSomething (juce::AudioPluginInstance& plugin)
{
    auto noise = HostAudio::noise (2, (int) sampleRate / 2);
    HostAudio::processInBlocks (plugin, noise, blockSize);

    juce::AudioBuffer<float> ringing (2, (int) sampleRate / 5);
    ringing.clear();
    HostAudio::processInBlocks (plugin, ringing, blockSize);
    ASSERT_GT (HostAudio::peak (ringing), 0.01f) << "nothing rang on to be reset";
}

float peakOfSilenceThrough (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> silence (2, (int) sampleRate);
    silence.clear();
    HostAudio::processInBlocks (plugin, silence, blockSize);
    return HostAudio::peak (silence);
}

struct ResetCase
{
    PluginKind kind;
    const char* what;
    std::function<void (juce::AudioPluginInstance&)> reset;
};

void PrintTo (const ResetCase& c, std::ostream* os)
{
    *os << toString (c.kind) << ", " << c.what;
}

class HostResetTest : public ::testing::TestWithParam<ResetCase>
{
};

void prepareAgain (juce::AudioPluginInstance& plugin)
{
    plugin.releaseResources();
    ASSERT_TRUE (prepareHosted (plugin, sampleRate, blockSize));
}
} // namespace

TEST_P (HostResetTest, OutputBeforeTheNextInputIsSilence)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam().kind);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (prepareHosted (*plugin, sampleRate, blockSize));
    applySettings (*plugin, characterfulSettings());

    playSomething (*plugin);
    GetParam().reset (*plugin);
    EXPECT_EQ (peakOfSilenceThrough (*plugin), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostResetTest,
                          ::testing::Values (ResetCase { PluginKind::vst3, "prepared again", prepareAgain },
                                             ResetCase { PluginKind::lv2, "prepared again", prepareAgain },
                                             ResetCase { PluginKind::vst3, "reset",
                                                         [] (juce::AudioPluginInstance& p) { p.reset(); } }),
                          [] (const auto& info)
                          {
                              return toString (info.param.kind).toStdString() + "_"
                                     + juce::String (info.param.what).replaceCharacter (' ', '_').toStdString();
                          });

// Ardour's flush: the same LV2 instance deactivated and activated again.
TEST (HostLv2ResetTest, ReactivatingAnInstanceStartsFromSilence)
{
    Lv2DirectHost host (sampleRate, blockSize);
    ASSERT_TRUE (host.isReady());
    host.activate();
    host.setParameter ("delay", 0.25f);
    host.setParameter ("feedback", 0.6f);

    auto noise = HostAudio::noise (2, (int) sampleRate / 2);
    host.process (noise);
    juce::AudioBuffer<float> ringing (2, (int) sampleRate / 2);
    ringing.clear();
    host.process (ringing);
    ASSERT_GT (HostAudio::peak (ringing), 0.01f) << "nothing rang on to be reset";

    host.deactivate();
    host.activate();

    juce::AudioBuffer<float> silence (2, (int) sampleRate);
    silence.clear();
    host.process (silence);
    EXPECT_EQ (HostAudio::peak (silence), 0.0f);
}
