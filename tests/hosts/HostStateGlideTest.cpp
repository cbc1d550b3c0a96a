// A state restored through the host into an instance whose echoes ring, as
// a host recalls a snapshot or a preset: the new settings arrive without a
// click, in both formats, for a table of changes.

#include "HostAudio.h"
#include "HostState.h"
#include "HostTestNames.h"

#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int restoreFrame = 168 * blockSize;   // 0.896 s: the note has stopped, its echoes ring

int frames (double seconds)
{
    return (int) std::lround (seconds * sampleRate);
}

// Parameter values by ID, in their own units; the rest at their defaults.
using Settings = std::map<juce::String, float>;

// Echoes of a third of a second with regeneration and no modulation.
Settings withEchoes (const Settings& extra)
{
    Settings settings { { "delay", 0.3f }, { "delayMode", 0.0f }, { "feedback", 0.6f }, { "mix", 0.6f },
                        { "wow", 0.0f }, { "flutter", 0.0f } };

    for (const auto& [id, value] : extra)
        settings[id] = value;

    return settings;
}

struct Restore
{
    const char* name;
    Settings before;
    Settings after;
    double listenSeconds;          // one repeat and more where the change reaches the tape
    float playbackSpeed = 1.0f;    // the fastest the tape plays (a delay glide)
};

class HostStateGlideTest : public ::testing::TestWithParam<std::tuple<PluginKind, Restore>>
{
protected:
    // A note through an instance holding `before`, into which `after` is
    // restored between the blocks at restoreFrame.
    juce::AudioBuffer<float> play (const Settings& before, const Settings& after, int length)
    {
        const auto kind = std::get<0> (GetParam());
        auto plugin = HostedPluginLoader::instance().create (kind);

        if (plugin == nullptr)
            return {};

        const auto first = HostState::withSettings (kind, *plugin, before);
        const auto second = HostState::withSettings (kind, *plugin, after);
        plugin->setStateInformation (first.getData(), (int) first.getSize());

        if (! prepareHosted (*plugin, sampleRate, blockSize))
            return {};

        auto audio = note (length);
        juce::MidiBuffer midi;

        for (int start = 0; start < length; start += blockSize)
        {
            if (start == restoreFrame)
                plugin->setStateInformation (second.getData(), (int) second.getSize());

            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, length - start));
            plugin->processBlock (block, midi);
            midi.clear();
        }

        return audio;
    }

    static juce::AudioBuffer<float> note (int length)
    {
        auto audio = HostAudio::harmonicNote (233.0, sampleRate, frames (0.5), 0.5f, frames (0.01));
        audio.setSize (2, length, true, true);
        return audio;
    }
};
} // namespace

TEST_P (HostStateGlideTest, ARestoreWhileEchoesRingStepsNoFurtherThanTheMusic)
{
    const auto& change = std::get<1> (GetParam());
    const int length = restoreFrame + frames (change.listenSeconds + 0.5);

    const auto restored = play (change.before, change.after, length);
    const auto before = play (change.before, change.before, length);
    const auto after = play (change.after, change.after, length);
    ASSERT_EQ (restored.getNumSamples(), length) << "the plug-in did not load or prepare";

    // The music's own: the note, the echoes without the restore (with the
    // later settings only from the restore on), and once it has settled.
    const int listened = restoreFrame + frames (change.listenSeconds);
    const float musicsOwn = juce::jmax (juce::jmax (HostAudio::largestStep (note (length), 0, length),
                                                    HostAudio::largestStep (before, 0, length)),
                                        juce::jmax (HostAudio::largestStep (after, restoreFrame, length),
                                                    HostAudio::largestStep (restored, listened, length)));

    EXPECT_LE (HostAudio::largestStep (restored, restoreFrame - frames (0.03), listened), musicsOwn * change.playbackSpeed)
        << change.name << "; the music's own step: " << musicsOwn;
}

INSTANTIATE_TEST_SUITE_P (
    Restores, HostStateGlideTest,
    ::testing::Combine (
        ::testing::Values (PluginKind::vst3, PluginKind::lv2),
        ::testing::Values (
            Restore { "patch A to patch B", withEchoes ({ { "reverbMix", 0.3f } }),
                      withEchoes ({ { "mix", 0.35f }, { "feedback", 0.8f }, { "tone", 2500.0f }, { "drive", 0.7f }, { "wow", 12.0f },
                                    { "rate", 0.6f }, { "flutter", 0.6f }, { "lfoTarget", 0.0f }, { "lfoInvert", 1.0f },
                                    { "reverbRange", 0.0f }, { "reverbSize", 0.9f }, { "reverbDamping", 0.2f },
                                    { "reverbPreDelay", 60.0f }, { "reverbMix", 0.6f }, { "reverbLevel", -6.0f }, { "reverbInput", 1.0f } }),
                      0.4 },
            Restore { "MIX 1 to 0", withEchoes ({ { "mix", 1.0f } }), withEchoes ({ { "mix", 0.0f } }), 0.1 },
            Restore { "REGEN 0.6 to 0", withEchoes ({}), withEchoes ({ { "feedback", 0.0f } }), 0.4 },
            // 0.5 s more delay in 80 ms: the tape plays backwards at 5.25 times its speed.
            Restore { "TAPE LENGTH 0.5 to 1 s", withEchoes ({ { "delay", 0.5f } }), withEchoes ({ { "delay", 1.0f } }), 0.2, 5.25f },
            Restore { "TANK POWER on", withEchoes ({ { "reverbEnabled", 0.0f }, { "reverbMix", 0.6f } }),
                      withEchoes ({ { "reverbMix", 0.6f } }), 0.2 },
            Restore { "Standard to HQ", withEchoes ({}), withEchoes ({ { "driveQuality", 1.0f } }), 0.4 },
            Restore { "HQ to Standard", withEchoes ({ { "driveQuality", 1.0f } }), withEchoes ({}), 0.4 })),
    [] (const auto& info)
    {
        auto name = toString (std::get<0> (info.param)) + "_" + juce::String (info.index);
        return name.toStdString();
    });
