// Thirty seconds of a host automating every parameter at random while the
// plug-in plays: the output stays finite and within a sane level.

#include "HostAudio.h"
#include "HostTestNames.h"

namespace
{
class HostAutomationTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostAutomationTest, RandomAutomationOfEveryParameterStaysFinite)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int blocks = (int) (30.0 * sampleRate) / blockSize;

    auto plugin = HostedPluginLoader::instance().create (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (prepareHosted (*plugin, sampleRate, blockSize));

    const auto parameters = productParameters (*plugin);
    std::vector<int> moves (parameters.size(), 0);
    juce::Random random (31);
    auto input = HostAudio::noise (2, blockSize * 64, 0.7f, 3);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int nonFinite = 0;
    float loudest = 0.0f;

    for (int b = 0; b < blocks; ++b)
    {
        // A few parameters move every block, and every one of them often.
        for (int move = 0; move < 3; ++move)
        {
            const auto index = (size_t) random.nextInt ((int) parameters.size());
            parameters[index]->setValueNotifyingHost (random.nextFloat());
            ++moves[index];
        }

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, (b % 64) * blockSize, blockSize);

        plugin->processBlock (block, midi);
        nonFinite += HostAudio::countNonFinite (block);
        loudest = juce::jmax (loudest, HostAudio::peak (block));
    }

    EXPECT_EQ (nonFinite, 0);
    EXPECT_LT (loudest, 16.0f) << "the output ran away";
    EXPECT_GT (loudest, 0.0f);

    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_GT (moves[i], 100) << parameters[i]->getName (64);
}

OMBREVANE_FOR_EACH_FORMAT (HostAutomationTest);
