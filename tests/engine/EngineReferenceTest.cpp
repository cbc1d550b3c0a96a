// The processor's fused, vectorised frame loop against a plain rendering of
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

// What the processor reads at the start of a block, from the same raw values.
EngineParameters parametersOf (const LoopwrightAudioProcessor& processor, float brake, float pluck)
{
    const auto raw = [&processor] (const char* id) { return ProcessorTestUtils::parameterValue (processor, id); };
    EngineParameters p;
    p.delay = raw ("delay");
    p.feedback = raw ("feedback");
    p.mix = raw ("mix");
    p.tone = raw ("tone");
    p.drive = raw ("drive");
    p.wow = raw ("wow");
    p.rate = raw ("rate");
    p.flutter = raw ("flutter");
    p.lfoEnabled = isSwitchOn (raw ("lfoEnabled"));
    p.lfoTarget = choiceIndex (raw ("lfoTarget"));
    p.lfoInvert = isSwitchOn (raw ("lfoInvert"));
    p.tapeSpeed = raw ("tapeSpeed");
    p.hold = isSwitchOn (raw ("hold"));
    p.reverbInput = raw ("reverbInput");
    p.reverbRange = choiceIndex (raw ("reverbRange"));
    p.reverbSize = raw ("reverbSize");
    p.reverbDamping = raw ("reverbDamping");
    p.reverbPreDelay = raw ("reverbPreDelay");
    p.reverbMix = raw ("reverbMix");
    p.reverbEnabled = isSwitchOn (raw ("reverbEnabled"));
    p.reverbLevel = raw ("reverbLevel");
    p.tapeBrakeAmount = brake;
    p.tapePluckTarget = pluck;
    return p;
}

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
    rig.processor.tapeBrakeAmount.store (s.brake);
    rig.processor.tapePluckTarget.store (s.pluck);

    ReferenceEngine reference (s.sampleRate, parametersOf (rig.processor, 0.0f, 0.0f));

    const int frames = (int) s.sampleRate;   // one second
    const auto input = EngineTestRig::noise (frames, 0.6f, s.channels, 11);
    juce::MidiBuffer midi;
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

        rig.processor.processBlock (engineBlock, midi);
        reference.process (referenceBlock, parametersOf (rig.processor, s.brake, s.pluck));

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
