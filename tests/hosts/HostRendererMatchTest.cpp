// The plug-in in a host sounds exactly like ombrevane-render: the same state,
// input and block size give the same samples, bit for bit, at any rate and
// block size, stereo or mono.

#include "HostAudio.h"
#include "HostSettings.h"
#include "HostState.h"
#include "RenderTool.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
struct MatchCase
{
    PluginKind kind;
    double sampleRate;
    int blockSize;
    int channels;
};

std::string caseName (const MatchCase& c)
{
    return toString (c.kind).toStdString() + "_" + std::to_string ((int) c.sampleRate) + "Hz_" + std::to_string (c.blockSize)
           + "frames_" + (c.channels == 1 ? "mono" : "stereo");
}

// Half a second of noise bursts and clicks, then half a second of silence
// for the echoes and the tank.
juce::AudioBuffer<float> testInput (int channels, double sampleRate)
{
    const int frames = (int) sampleRate;
    auto audio = HostAudio::noise (channels, frames, 0.6f, 7);

    for (int channel = 0; channel < channels; ++channel)
    {
        audio.clear (channel, frames / 2, frames - frames / 2);
        audio.applyGainRamp (channel, 0, frames / 2, 1.0f, 0.0f);
        audio.setSample (channel, frames / 4, 1.0f);
    }

    return audio;
}

class HostRendererMatchTest : public ::testing::TestWithParam<MatchCase>
{
};
} // namespace

TEST_P (HostRendererMatchTest, OutputEqualsTheRenderersBitForBit)
{
    const auto match = GetParam();
    auto& loader = HostedPluginLoader::instance();

    // The host's session: settings made through its parameters, saved.
    auto shaped = loader.create (match.kind);
    ASSERT_NE (shaped, nullptr);
    ASSERT_TRUE (prepareHosted (*shaped, match.sampleRate, match.blockSize, match.channels));
    applySettings (*shaped, characterfulSettings());
    juce::MemoryBlock hostState;
    shaped->getStateInformation (hostState);
    shaped.reset();

    const auto blob = HostState::pluginBlob (match.kind, hostState);
    ASSERT_GT (blob.getSize(), 8u) << "no plug-in state inside the host's state";

    // The session reopened: state restored, then prepared and played.
    auto plugin = loader.create (match.kind);
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    ASSERT_TRUE (prepareHosted (*plugin, match.sampleRate, match.blockSize, match.channels));

    const auto input = testInput (match.channels, match.sampleRate);
    juce::AudioBuffer<float> hosted (input);
    HostAudio::processInBlocks (*plugin, hosted, match.blockSize);

    TemporaryFolder work ("ombrevane-hosts-render");
    const auto rendered = RenderTool::render (input, match.sampleRate, blob, match.blockSize, juce::File (work.path().string()));

    ASSERT_EQ (rendered.getNumChannels(), match.channels);
    ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples());
    EXPECT_GT (HostAudio::peak (hosted), 0.01f);
    EXPECT_EQ (HostAudio::firstDifference (hosted, rendered), -1) << "first differing frame";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostRendererMatchTest,
                          ::testing::Values (MatchCase { PluginKind::vst3, 44100.0, 512, 2 },
                                             MatchCase { PluginKind::vst3, 96000.0, 7, 2 },
                                             MatchCase { PluginKind::vst3, 192000.0, 4096, 2 },
                                             MatchCase { PluginKind::vst3, 48000.0, 64, 1 },
                                             MatchCase { PluginKind::lv2, 44100.0, 512, 2 },
                                             MatchCase { PluginKind::lv2, 96000.0, 7, 2 },
                                             MatchCase { PluginKind::lv2, 192000.0, 4096, 2 }),
                          [] (const auto& info) { return caseName (info.param); });
