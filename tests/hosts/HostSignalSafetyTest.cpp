// Whatever a host feeds in, nothing that is not a number comes out, and the
// effect keeps working after a bad sample.

#include "HostAudio.h"
#include "HostTestNames.h"

#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int frames = 48000;
constexpr int badFrame = 1000;
constexpr int impulseFrame = 30000;

enum class Input { silence, noise, subnormals, nan, positiveInfinity, negativeInfinity };

struct SignalCase
{
    const char* name;
    Input input;
};

juce::AudioBuffer<float> makeInput (Input input)
{
    if (input == Input::noise)
        return HostAudio::noise (2, frames, 0.9f);

    juce::AudioBuffer<float> audio (2, frames);
    audio.clear();

    if (input == Input::subnormals)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                audio.setSample (channel, frame, (frame % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * (float) (1 + frame % 1000));
        return audio;
    }

    const float bad = input == Input::nan                ? std::numeric_limits<float>::quiet_NaN()
                    : input == Input::positiveInfinity   ? std::numeric_limits<float>::infinity()
                    : input == Input::negativeInfinity   ? -std::numeric_limits<float>::infinity()
                                                         : 0.0f;
    audio.setSample (0, badFrame, bad);

    // A later impulse shows whether the effect still works after the bad sample.
    if (input != Input::silence)
        for (int channel = 0; channel < 2; ++channel)
            audio.setSample (channel, impulseFrame, 0.8f);

    return audio;
}

// The shortest delay on the fastest tape with the most feedback and drive,
// and the tank fully mixed in: the settings that would keep a bad value
// circulating if it ever got in. The tape's mix stays at half, so the dry
// signal shows whether the effect still passes audio at all.
void setHarshSettings (juce::AudioPluginInstance& plugin)
{
    for (const auto& [name, value] : { std::pair { "Feedback", 1.0f }, { "Tape Drive", 1.0f }, { "Delay Time", 0.0f },
                                       { "Tape Speed", 1.0f }, { "Spring Mix", 1.0f }, { "Spring Tank Power", 1.0f } })
        if (auto* parameter = findParameter (plugin, name))
            parameter->setValueNotifyingHost (value);
}

class HostSignalSafetyTest : public ::testing::TestWithParam<std::tuple<PluginKind, SignalCase>>
{
};
} // namespace

TEST_P (HostSignalSafetyTest, NothingNonFiniteComesOut)
{
    const auto [kind, signal] = GetParam();
    auto plugin = HostedPluginLoader::instance().create (kind);
    ASSERT_NE (plugin, nullptr);
    setHarshSettings (*plugin);
    ASSERT_TRUE (prepareHosted (*plugin, sampleRate, blockSize));

    auto audio = makeInput (signal.input);
    HostAudio::processInBlocks (*plugin, audio, blockSize);

    EXPECT_EQ (HostAudio::countNonFinite (audio), 0);

    if (signal.input == Input::silence)
        EXPECT_EQ (HostAudio::peak (audio), 0.0f) << "silence in, something out";

    if (signal.input == Input::nan || signal.input == Input::positiveInfinity || signal.input == Input::negativeInfinity)
    {
        juce::AudioBuffer<float> afterImpulse (audio.getArrayOfWritePointers(), 2, impulseFrame, frames - impulseFrame);
        EXPECT_GT (HostAudio::peak (afterImpulse), 0.01f) << "the effect went quiet after one bad sample";
    }
}

INSTANTIATE_TEST_SUITE_P (
    Formats, HostSignalSafetyTest,
    ::testing::Combine (::testing::Values (PluginKind::vst3, PluginKind::lv2),
                        ::testing::Values (SignalCase { "Silence", Input::silence }, SignalCase { "Noise", Input::noise },
                                           SignalCase { "Subnormals", Input::subnormals }, SignalCase { "OneNaN", Input::nan },
                                           SignalCase { "OnePlusInf", Input::positiveInfinity },
                                           SignalCase { "OneMinusInf", Input::negativeInfinity })),
    [] (const auto& info) { return toString (std::get<0> (info.param)).toStdString() + "_" + std::get<1> (info.param).name; });
