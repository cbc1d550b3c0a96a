// Tape Sync through a host: the plug-in takes the tempo from the host's play
// head, and "Tape Sync" is an automatable choice like any other.

#include "HostAudio.h"
#include "HostTestNames.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A host's transport, playing at a fixed tempo.
class PlayingAt : public juce::AudioPlayHead
{
public:
    explicit PlayingAt (double bpm) : beatsPerMinute (bpm) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (beatsPerMinute);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (true);
        return info;
    }

private:
    double beatsPerMinute;
};

void setNormalised (juce::AudioProcessorParameter* parameter, float value)
{
    ASSERT_NE (parameter, nullptr);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

// The frame of the loudest output sample in [from, to).
int loudestFrame (const juce::AudioBuffer<float>& audio, int from, int to)
{
    int loudest = from;

    for (int i = from; i < to; ++i)
        if (std::abs (audio.getSample (0, i)) > std::abs (audio.getSample (0, loudest)))
            loudest = i;

    return loudest;
}

class HostTempoTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostTempoTest, TapeSyncIsAnAutomatableChoice)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam());
    ASSERT_NE (plugin, nullptr);
    auto* tapeSync = findParameter (*plugin, "Tape Sync");
    ASSERT_NE (tapeSync, nullptr);

    EXPECT_TRUE (tapeSync->isAutomatable());
    EXPECT_EQ (tapeSync->getNumSteps(), 18);
    EXPECT_EQ (tapeSync->getCurrentValueAsText(), "Free");
}

// At 100 BPM a quarter note is 0.6 s: an impulse comes back 0.6 s later and
// again 0.6 s after that, at every tape speed (here 15 ips, where the free
// delay would be half as long).
TEST_P (HostTempoTest, AQuarterNoteAtOneHundredBeatsPerMinuteRepeatsEverySixTenths)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (prepareHosted (*plugin, sampleRate, blockSize));
    PlayingAt transport (100.0);
    plugin->setPlayHead (&transport);

    // An unmodulated tape with no tank, so the echoes stand alone.
    for (const auto& [name, value] : std::vector<std::pair<const char*, float>> {
             { "Wow Depth", 0.0f }, { "Reel LFO On", 0.0f }, { "Spring Tank Power", 0.0f }, { "Tape Drive", 0.0f },
             { "Mix", 1.0f }, { "Feedback", 0.5f }, { "Tape Speed", 1.0f }, { "Tape Sync", 9.0f / 17.0f } })
        setNormalised (findParameter (*plugin, name), value);

    // A second of silence lets the settings arrive and the glide settle.
    juce::AudioBuffer<float> settle (2, (int) sampleRate);
    settle.clear();
    HostAudio::processInBlocks (*plugin, settle, blockSize);
    EXPECT_EQ (findParameter (*plugin, "Tape Sync")->getCurrentValueAsText(), "1/4");

    juce::AudioBuffer<float> audio (2, (int) (1.5 * sampleRate));
    audio.clear();
    audio.setSample (0, 0, 1.0f);
    audio.setSample (1, 0, 1.0f);
    HostAudio::processInBlocks (*plugin, audio, blockSize);

    const int quarter = (int) (0.6 * sampleRate);
    const int first = loudestFrame (audio, 1, quarter + quarter / 2);
    const int second = loudestFrame (audio, first + quarter / 2, audio.getNumSamples());

    EXPECT_NEAR (first, quarter, 1);
    EXPECT_NEAR (second - first, quarter, 2);
    plugin->setPlayHead (nullptr);
}

OMBREVANE_FOR_EACH_FORMAT (HostTempoTest);
