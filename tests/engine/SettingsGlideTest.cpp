// Changes of settings while echoes ring, between blocks as a host or the
// panel makes them: none steps further between two samples than the music
// does on its own, around the change and one repeat later, where what was
// recorded at the change comes back.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Settings = std::vector<EngineTestRig::Setting>;

constexpr double sampleRate = 48000.0;
constexpr int changeFrame = 84 * 512;   // 0.896 s, a block start at both block sizes: the note has stopped, its echoes ring

int frames (double seconds)
{
    return (int) std::lround (seconds * sampleRate);
}

// A 233 Hz note with its second and third harmonics, half a second long with
// 10 ms fades, on both channels.
juce::AudioBuffer<float> note (int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    const int noteLength = frames (0.5), fade = frames (0.01);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noteLength; ++i)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * 233.0 * i / sampleRate;
            const float envelope = std::min (1.0f, (float) std::min (i, noteLength - i) / (float) fade);
            buffer.setSample (ch, i, envelope * 0.5f * (float) ((std::sin (phase) + std::sin (2.0 * phase) / 2.0 + std::sin (3.0 * phase) / 3.0) / 1.5));
        }

    return buffer;
}

// Echoes of a third of a second with regeneration, no modulation, so that
// the output without a change is the music alone.
Settings withEchoes (const Settings& extra)
{
    Settings settings { { "delay", 0.3f }, { "feedback", 0.6f }, { "mix", 0.6f }, { "wow", 0.0f }, { "flutter", 0.0f } };
    settings.insert (settings.end(), extra.begin(), extra.end());
    return settings;
}

struct Change
{
    const char* name;
    Settings before;
    Settings after;
    double listenSeconds;        // after the change: one repeat and more where the change reaches the tape
    float playbackSpeed = 1.0f;  // the fastest the tape plays during the change (a delay glide)
};

void PrintTo (const Change& c, std::ostream* os)
{
    *os << c.name;
}

// The note through an engine set to `before`, with `after` from the block
// that starts at the change.
juce::AudioBuffer<float> play (const Settings& before, const Settings& after, int blockSize, int length)
{
    EngineTestRig rig (sampleRate, blockSize);
    rig.set (before).prepare();
    auto audio = note (length);

    for (int start = 0; start < length; start += blockSize)
    {
        if (start == changeFrame)
            rig.set (after);

        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        rig.engine.process (block, rig.parameters, rig.deck);
    }

    return audio;
}

class SettingsChange : public ::testing::TestWithParam<std::tuple<Change, int>> {};
} // namespace

TEST_P (SettingsChange, StepsNoFurtherThanTheMusic)
{
    const auto& [change, blockSize] = GetParam();
    const int at = changeFrame;
    const int length = at + frames (change.listenSeconds + 0.5);

    const auto changed = play (change.before, change.after, blockSize, length);
    const auto before = play (change.before, change.before, blockSize, length);
    const auto after = play (change.after, change.after, blockSize, length);

    // The music's own: the note, the echoes without the change (with the
    // later settings only from the change on: before it they met the note),
    // and the echoes once the change has settled.
    const int listened = at + frames (change.listenSeconds);
    const float musicsOwn = std::max ({ EngineTestRig::largestStep (note (length), 0, length), EngineTestRig::largestStep (before, 0, length),
                                        EngineTestRig::largestStep (after, at, length), EngineTestRig::largestStep (changed, listened, length) });

    EXPECT_LE (EngineTestRig::largestStep (changed, at - frames (0.03), listened), musicsOwn * change.playbackSpeed)
        << "the music's own step: " << musicsOwn;
}

INSTANTIATE_TEST_SUITE_P (
    Changes, SettingsChange,
    ::testing::Combine (
        ::testing::Values (
            Change { "patch A to patch B",
                     withEchoes ({ { "reverbMix", 0.3f } }),
                     withEchoes ({ { "mix", 0.35f }, { "feedback", 0.8f }, { "tone", 2500.0f }, { "drive", 0.7f }, { "wow", 12.0f },
                                   { "rate", 0.6f }, { "flutter", 0.6f }, { "lfoTarget", 0.0f }, { "lfoInvert", 1.0f },
                                   { "reverbRange", 0.0f }, { "reverbSize", 0.9f }, { "reverbDamping", 0.2f },
                                   { "reverbPreDelay", 60.0f }, { "reverbMix", 0.6f }, { "reverbLevel", -6.0f }, { "reverbInput", 1.0f } }),
                     0.4 },
            Change { "MIX 1 to 0", withEchoes ({ { "mix", 1.0f } }), withEchoes ({ { "mix", 0.0f } }), 0.1 },
            Change { "REGEN 0.6 to 0", withEchoes ({}), withEchoes ({ { "feedback", 0.0f } }), 0.4 },
            Change { "HOLD on", withEchoes ({}), withEchoes ({ { "hold", 1.0f } }), 0.4 },
            Change { "SATURATION 0.2 to 1", withEchoes ({}), withEchoes ({ { "drive", 1.0f } }), 0.4 },
            // 0.5 s more delay in 80 ms: the playback head runs backwards at
            // 5.25 times the tape's speed, the glide's pitch.
            Change { "TAPE LENGTH 0.5 to 1 s", withEchoes ({ { "delay", 0.5f } }), withEchoes ({ { "delay", 1.0f } }), 0.2, 5.25f },
            Change { "TANK POWER on", withEchoes ({ { "reverbEnabled", 0.0f }, { "reverbMix", 0.6f } }),
                     withEchoes ({ { "reverbEnabled", 1.0f }, { "reverbMix", 0.6f } }), 0.2 },
            Change { "TANK POWER off", withEchoes ({ { "reverbEnabled", 1.0f }, { "reverbMix", 0.6f } }),
                     withEchoes ({ { "reverbEnabled", 0.0f }, { "reverbMix", 0.6f } }), 0.2 },
            Change { "Standard to HQ", withEchoes ({}), withEchoes ({ { "driveQuality", 1.0f } }), 0.4 },
            Change { "HQ to Standard", withEchoes ({ { "driveQuality", 1.0f } }), withEchoes ({}), 0.4 }),
        ::testing::Values (64, 512)));
