// The engine's fused, vectorised frame loop against a plain rendering of
// the same algorithm with the standard library's tanhf and sinf: they may
// differ only by float rounding, across stereo and mono, block sizes,
// modulation, brake, pluck, hold and both tank ranges. A loop driven hard
// into its saturator amplifies a rounding difference on every trip, so the
// scenarios let such loops run only a few trips.

#include "EngineTestRig.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

namespace
{
using Settings = std::vector<EngineTestRig::Setting>;

struct Scenario
{
    const char* name;
    double sampleRate;
    int channels;
    int blockSize;
    Settings settings;
    Settings laterSettings;   // applied halfway through
    float brake;
    float pluck;
};

void PrintTo (const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

class EngineMatchesReference : public ::testing::TestWithParam<Scenario> {};
} // namespace

TEST_P (EngineMatchesReference, UpToFloatRounding)
{
    const auto& s = GetParam();
    EngineTestRig rig (s.sampleRate, s.blockSize);
    rig.set (s.settings).prepare();
    rig.deck = { s.brake, s.pluck };

    ReferenceEngine reference (s.sampleRate, rig.parameters);

    const int frames = (int) s.sampleRate;   // one second
    const auto input = EngineTestRig::noise (frames, 0.6f, s.channels, 11);
    float largestDifference = 0.0f;

    for (int start = 0; start < frames; start += s.blockSize)
    {
        if (start >= frames / 2 && start - s.blockSize < frames / 2)
            rig.set (s.laterSettings);

        const int count = std::min (s.blockSize, frames - start);
        juce::AudioBuffer<float> engineBlock (s.channels, count), referenceBlock (s.channels, count);

        for (int ch = 0; ch < s.channels; ++ch)
        {
            engineBlock.copyFrom (ch, 0, input, ch, start, count);
            referenceBlock.copyFrom (ch, 0, input, ch, start, count);
        }

        rig.engine.process (engineBlock, rig.parameters, rig.deck);
        reference.process (referenceBlock, rig.parameters, rig.deck);

        for (int ch = 0; ch < s.channels; ++ch)
            for (int i = 0; i < count; ++i)
                largestDifference = std::max (largestDifference,
                                              std::abs (engineBlock.getSample (ch, i) - referenceBlock.getSample (ch, i)));
    }

    EXPECT_LT (largestDifference, 1.0e-4f) << s.name;
}

INSTANTIATE_TEST_SUITE_P (
    Scenarios, EngineMatchesReference,
    ::testing::Values (
        Scenario { "defaults, short delay", 44100.0, 2, 512, { { "delay", 0.12f } }, {}, 0.0f, 0.0f },
        Scenario { "long patch, hold halfway", 48000.0, 2, 100,
                   { { "delay", 0.3f }, { "feedback", 0.972f }, { "mix", 0.63f }, { "tone", 7200.0f }, { "drive", 0.16f },
                     { "wow", 3.5f }, { "rate", 0.09f }, { "flutter", 0.42f }, { "reverbSize", 0.88f }, { "reverbDamping", 0.4f },
                     { "reverbPreDelay", 45.0f }, { "reverbMix", 0.28f }, { "reverbLevel", -3.0f } },
                   { { "hold", 1.0f } }, 0.0f, 0.0f },
        Scenario { "mono, left reel inverted, short tank", 44100.0, 1, 64,
                   { { "delay", 0.05f }, { "lfoTarget", 0.0f }, { "lfoInvert", 1.0f }, { "flutter", 1.0f }, { "reverbRange", 0.0f },
                     { "reverbSize", 0.0f }, { "reverbMix", 0.6f }, { "reverbPreDelay", 0.0f } },
                   { { "lfoTarget", 2.0f } }, 0.0f, 0.0f },
        Scenario { "brake, pluck and deep wow at double speed", 48000.0, 2, 480,
                   { { "delay", 0.01f }, { "wow", 20.0f }, { "rate", 2.0f }, { "tapeSpeed", 15.0f }, { "feedback", 0.6f } },
                   { { "delay", 0.5f } }, 0.6f, -0.8f },
        Scenario { "plucked, driven loop at 96 kHz, tank off then on", 96000.0, 2, 333,
                   { { "delay", 0.02f }, { "feedback", 0.3f }, { "drive", 0.6f }, { "reverbEnabled", 0.0f } },
                   { { "reverbEnabled", 1.0f }, { "reverbInput", 1.0f }, { "reverbDamping", 0.0f } }, 0.0f, 1.0f }));
