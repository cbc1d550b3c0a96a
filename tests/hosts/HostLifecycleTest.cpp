// Loading, preparing and releasing the built plug-ins the way hosts do.

#include "HostAudio.h"
#include "HostTestNames.h"

namespace
{
class HostLifecycleTest : public ::testing::TestWithParam<PluginKind>
{
};

// Runs noise through a prepared plug-in and checks what comes out.
void expectFiniteOutputFromNoise (juce::AudioPluginInstance& plugin, int frames, int blockSize)
{
    auto audio = HostAudio::noise (2, frames);
    HostAudio::processInBlocks (plugin, audio, blockSize);

    EXPECT_EQ (HostAudio::countNonFinite (audio), 0);
    EXPECT_GT (HostAudio::peak (audio), 0.0f) << "the effect let nothing through";
}
} // namespace

TEST_P (HostLifecycleTest, OpensPreparesAndClosesTwentyTimes)
{
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        auto plugin = HostedPluginLoader::instance().create (GetParam());
        ASSERT_NE (plugin, nullptr);

        EXPECT_EQ (plugin->getName(), "Ombrevane");
        EXPECT_EQ (productParameters (*plugin).size(), productParameterCount);
        ASSERT_TRUE (prepareHosted (*plugin, 48000.0, 512));
        EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

        expectFiniteOutputFromNoise (*plugin, 2048, 512);
        plugin->releaseResources();
    }
}

TEST_P (HostLifecycleTest, PreparesAtEveryRateAndBlockSize)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam());
    ASSERT_NE (plugin, nullptr);

    for (const double sampleRate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        for (const int blockSize : { 1, 7, 64, 512, 4096 })
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize) + "-frame blocks");
            ASSERT_TRUE (prepareHosted (*plugin, sampleRate, blockSize));

            // A twentieth of a second, and never fewer than three blocks.
            const int frames = juce::jmax (3 * blockSize, (int) (sampleRate / 20.0));
            expectFiniteOutputFromNoise (*plugin, frames, blockSize);
        }
    }

    plugin->releaseResources();
}

OMBREVANE_FOR_EACH_FORMAT (HostLifecycleTest);

// Some hosts send more frames than they announced. Through the LV2 wrapper
// such a block reaches the processor whole, which works through it in
// pieces no longer than the announced size. (The VST3 wrapper of JUCE 7.0.5
// copies the host's block into a buffer of the announced size before the
// processor is called, so a VST3 host breaking that contract overruns the
// wrapper's buffer; that cannot be tested without corrupting the test host.)
TEST (HostLifecycleLv2Test, BlocksLongerThanAnnouncedAreProcessedWhole)
{
    auto plugin = HostedPluginLoader::instance().create (PluginKind::lv2);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (prepareHosted (*plugin, 48000.0, 64));

    expectFiniteOutputFromNoise (*plugin, 10 * 1000, 1000);
}
