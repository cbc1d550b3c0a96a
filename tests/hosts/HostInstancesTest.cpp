// Several instances in one host process stay independent: their parameters
// do not leak into each other and each sounds as it would alone.

#include "HostAudio.h"
#include "HostSettings.h"
#include "HostTestNames.h"

namespace
{
// Solo and side-by-side runs share these, so both cut the input at the same block boundaries and
// exact comparison is meaningful.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Settings are applied after prepareHosted because applySettings processes a silent block. A null
// result from the loader is returned as is, unprepared.
std::unique_ptr<juce::AudioPluginInstance> preparedWith (PluginKind kind, const HostSettings& settings)
{
    auto plugin = HostedPluginLoader::instance().create (kind);

    if (plugin != nullptr)
    {
        prepareHosted (*plugin, sampleRate, blockSize);
        applySettings (*plugin, settings);
    }

    return plugin;
}

// What an instance with these settings makes of the input on its own.
juce::AudioBuffer<float> soloOutput (PluginKind kind, const HostSettings& settings, const juce::AudioBuffer<float>& input)
{
    auto plugin = preparedWith (kind, settings);
    // The output starts as a copy of the input and is processed in place; with no plugin, the
    // input comes back unchanged.
    juce::AudioBuffer<float> output (input);

    if (plugin != nullptr)
        HostAudio::processInBlocks (*plugin, output, blockSize);

    return output;
}

// Normalised values chosen to differ from characterfulSettings, so the two instances' outputs must
// differ (checked at the end of the test).
const HostSettings quietSettings { { "Mix", 0.1f }, { "Spring Tank Power", 0.0f }, { "Hold", 1.0f } };

class HostInstancesTest : public ::testing::TestWithParam<std::tuple<PluginKind, PluginKind>>
{
};
} // namespace

TEST_P (HostInstancesTest, TwoInstancesInOneProcessStayIndependent)
{
    const auto [firstKind, secondKind] = GetParam();
    // One second at 48 kHz: 93 full blocks of 512 and a last block of 384 frames. Every run, solo
    // or paired, gets this same input.
    const auto input = HostAudio::noise (2, 48000, 0.5f, 11);
    const auto expectedFirst = soloOutput (firstKind, characterfulSettings(), input);
    const auto expectedSecond = soloOutput (secondKind, quietSettings, input);

    auto first = preparedWith (firstKind, characterfulSettings());
    auto second = preparedWith (secondKind, quietSettings);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Snapshot taken before the first instance's controls are moved, for the comparison at the
    // end.
    const auto secondValues = parameterValues (*second);

    // Played side by side, block by block, as a host's graph runs them.
    juce::AudioBuffer<float> outFirst (input), outSecond (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const int frames = juce::jmin (blockSize, input.getNumSamples() - start);
        // These buffers refer to the frames from start onward in outFirst and outSecond without
        // copying, so processing writes straight into the full outputs.
        juce::AudioBuffer<float> a (outFirst.getArrayOfWritePointers(), 2, start, frames);
        juce::AudioBuffer<float> b (outSecond.getArrayOfWritePointers(), 2, start, frames);
        // Alternating the two instances block by block would expose any state they share.
        first->processBlock (a, midi);
        second->processBlock (b, midi);
    }

    // firstDifference gives -1 when the buffers match, so each paired output must equal its solo
    // run.
    EXPECT_EQ (HostAudio::firstDifference (outFirst, expectedFirst), -1);
    EXPECT_EQ (HostAudio::firstDifference (outSecond, expectedSecond), -1);
    EXPECT_NE (HostAudio::firstDifference (outFirst, outSecond), -1);

    // Moving the first instance's controls leaves the second's alone.
    for (auto* parameter : productParameters (*first))
        parameter->setValueNotifyingHost (1.0f - parameter->getValue());
    // Processing a block lets formats that deliver changes with the next block see the moves; the
    // same buffer serves both, since only parameters are checked.
    juce::AudioBuffer<float> more (2, 64);
    more.clear();
    first->processBlock (more, midi);
    second->processBlock (more, midi);
    EXPECT_EQ (parameterValues (*second), secondValues);
}

// Covers two instances of each format and one of each side by side; test names join the two kinds
// with "_and_".
INSTANTIATE_TEST_SUITE_P (Formats, HostInstancesTest,
                          ::testing::Values (std::tuple { PluginKind::vst3, PluginKind::vst3 },
                                             std::tuple { PluginKind::lv2, PluginKind::lv2 },
                                             std::tuple { PluginKind::vst3, PluginKind::lv2 }),
                          [] (const auto& info)
                          {
                              return toString (std::get<0> (info.param)).toStdString() + "_and_"
                                     + toString (std::get<1> (info.param)).toStdString();
                          });
