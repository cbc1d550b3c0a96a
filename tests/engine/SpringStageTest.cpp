// The spring tank: its settings at 44.1 kHz, pre-delay, excite, power, mix,
// level trim and a tail that keeps decaying while it is not heard.

#include "EngineTestRig.h"
#include "engine/SpringStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Internals = ProcessorInternals;

constexpr int preDelayRingAt44k = 11026;
constexpr int springLengthAt44k = 6175;

SpringStage::BlockSettings springSettings (const EngineParameters& p)
{
    return SpringStage::makeBlockSettings (p, 44100.0, preDelayRingAt44k, springLengthAt44k);
}

// The tape passes its input straight through, so the tank sees the input.
std::vector<EngineTestRig::Setting> tankOnly (float reverbMix = 1.0f)
{
    return { { "mix", 0.0f }, { "reverbMix", reverbMix }, { "reverbEnabled", 1.0f } };
}

void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " frame " << i;
}

float lineMagnitude (const LoopwrightAudioProcessor& processor)
{
    const auto& a = Internals::springLineA (processor);
    const auto& b = Internals::springLineB (processor);
    return std::max (a.getMagnitude (0, a.getNumSamples()), b.getMagnitude (0, b.getNumSamples()));
}
} // namespace

TEST (SpringTankSettings, LineLengthsAndFeedbackAt44k)
{
    const struct { int range; float size; int lengthA; int lengthB; float feedback; } table[] = {
        { 1, 0.45f, 2000, 3058, 0.83025f },   // the default tank
        { 1, 1.0f, 3043, 4586, 0.965f },      // 69 ms and 104 ms
        { 0, 0.0f, 596, 940, 0.62f },         // 13.52 ms and 21.32 ms
        { 0, 1.0f, 1582, 2385, 0.84f },
    };

    for (const auto& row : table)
    {
        EngineParameters p;
        p.reverbRange = row.range;
        p.reverbSize = row.size;
        const auto block = springSettings (p);

        EXPECT_EQ (block.lengthA, row.lengthA) << row.range << " " << row.size;
        EXPECT_EQ (block.lengthB, row.lengthB) << row.range << " " << row.size;
        EXPECT_FLOAT_EQ (block.springFeedback, row.feedback) << row.range << " " << row.size;
    }
}

TEST (SpringTankSettings, PreDelayExciteDampingAndLevel)
{
    EngineParameters p;
    p.reverbPreDelay = 0.0f;
    EXPECT_EQ (springSettings (p).preDelaySamples, 0);
    p.reverbPreDelay = 250.0f;
    EXPECT_EQ (springSettings (p).preDelaySamples, preDelayRingAt44k - 1);   // the ring's last slot

    p.reverbInput = 0.0f;
    EXPECT_EQ (springSettings (p).exciteGain, 0.0f);
    EXPECT_FLOAT_EQ (springSettings (p).exciteCoefficient, 1.0f - std::exp (-6.2831855f * 350.0f / 44100.0f));
    p.reverbInput = 1.0f;
    EXPECT_FLOAT_EQ (springSettings (p).exciteGain, 1.35f);
    EXPECT_FLOAT_EQ (springSettings (p).exciteCoefficient, 1.0f - std::exp (-6.2831855f * 16000.0f / 44100.0f));

    p.reverbDamping = 0.0f;
    EXPECT_FLOAT_EQ (springSettings (p).dampCoefficient, 0.42f);
    p.reverbDamping = 1.0f;
    EXPECT_FLOAT_EQ (springSettings (p).dampCoefficient, 0.035f);

    p.reverbLevel = 6.0f;
    EXPECT_NEAR (springSettings (p).levelGain, 1.9953f, 1.0e-4f);
    p.reverbLevel = -24.0f;
    EXPECT_NEAR (springSettings (p).levelGain, 0.0631f, 1.0e-4f);

    p.reverbMix = 0.3f;
    p.reverbEnabled = false;
    EXPECT_EQ (springSettings (p).wet, 0.0f);
    EXPECT_EQ (springSettings (p).dry, 1.0f);
}

TEST (SpringTank, AnImpulseReachesTheOutputAfterLineAAndThePreDelay)
{
    const struct { float preDelayMs; int preDelaySamples; } cases[] = { { 0.0f, 0 }, { 250.0f, 11025 }, { 10.0f, 441 } };

    for (const auto& c : cases)
    {
        EngineTestRig rig;
        rig.set (tankOnly()).set ({ { "reverbPreDelay", c.preDelayMs }, { "reverbInput", 1.0f }, { "reverbDamping", 0.0f } })
            .prepare();

        auto buffer = EngineTestRig::impulse (c.preDelaySamples + 3000, 0.5f);
        rig.process (buffer);

        const int arrival = c.preDelaySamples + 2000;   // line A of the default tank
        const float exciteCoefficient = 1.0f - std::exp (-6.2831855f * 16000.0f / 44100.0f);
        const float expected = 0.72f * 0.42f * std::tanh (0.5f * exciteCoefficient * 1.35f);

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (buffer.getMagnitude (ch, 0, arrival), 0.0f) << c.preDelayMs;
            EXPECT_NEAR (buffer.getSample (ch, arrival), expected, 1.0e-6f) << c.preDelayMs;
        }
    }
}

TEST (SpringTank, ExciteZeroFeedsNothingButAnEarlierTailRingsOn)
{
    EngineTestRig silentTank;
    silentTank.set (tankOnly()).set ("reverbInput", 0.0f).prepare();
    auto buffer = EngineTestRig::noise (44100, 0.9f);
    silentTank.process (buffer);
    EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);

    EngineTestRig ringing;
    ringing.set (tankOnly()).prepare();
    auto excitation = EngineTestRig::noise (4410, 0.9f);
    ringing.process (excitation);
    ringing.set ("reverbInput", 0.0f);

    const auto tail = ringing.processSilence (22050);
    EXPECT_GT (tail.getRMSLevel (0, 0, 2205), 1.0e-3f);
    EXPECT_LT (tail.getRMSLevel (0, 19845, 2205), tail.getRMSLevel (0, 0, 2205));
}

TEST (SpringTank, WithPowerOffTheTailKeepsDecayingAndReturnsWhenPoweredOn)
{
    EngineTestRig rig;
    rig.set (tankOnly (0.5f)).prepare();
    auto excitation = EngineTestRig::noise (8820, 0.9f);
    rig.process (excitation);

    rig.set ("reverbEnabled", 0.0f);
    const float ringingAtSwitchOff = lineMagnitude (rig.processor);
    const auto whileOff = rig.processSilence (13230);   // longer than a line, so every slot is rewritten

    EXPECT_EQ (whileOff.getMagnitude (0, whileOff.getNumSamples()), 0.0f);   // not heard
    const float ringingBeforeSwitchOn = lineMagnitude (rig.processor);
    EXPECT_GT (ringingBeforeSwitchOn, 1.0e-4f);                              // still there
    EXPECT_LT (ringingBeforeSwitchOn, ringingAtSwitchOff);                   // and decaying

    rig.set ("reverbEnabled", 1.0f);
    const auto whenOn = rig.processSilence (2205);
    EXPECT_GT (whenOn.getMagnitude (0, whenOn.getNumSamples()), 1.0e-5f);
}

TEST (SpringTank, MixZeroOrPowerOffGivesTheInputBackExactly)
{
    const std::vector<std::vector<EngineTestRig::Setting>> setups {
        { { "mix", 0.0f }, { "reverbMix", 0.0f }, { "reverbEnabled", 1.0f } },
        { { "mix", 0.0f }, { "reverbMix", 0.5f }, { "reverbEnabled", 0.0f } },
    };

    for (const auto& setup : setups)
    {
        EngineTestRig rig;
        rig.set (setup).set ({ { "reverbInput", 1.0f }, { "reverbSize", 1.0f } }).prepare();

        const auto input = EngineTestRig::noise (44100, 0.7f);
        auto buffer = input;
        rig.process (buffer);

        expectIdentical (buffer, input);
        EXPECT_GT (rig.processor.outputLevel.load(), 0.5f);   // the meter still measures it
    }
}

TEST (SpringTank, LevelTrimScalesOnlyTheTankContribution)
{
    const auto input = EngineTestRig::noise (22050, 0.5f);

    auto runAtLevel = [&input] (float levelDb)
    {
        EngineTestRig rig;
        rig.set (tankOnly()).set ("reverbLevel", levelDb).prepare();
        auto buffer = input;
        rig.process (buffer);
        return buffer;
    };

    const auto unity = runAtLevel (0.0f);

    for (const auto& [levelDb, gain] : { std::pair { 6.0f, 1.9953f }, std::pair { -24.0f, 0.0631f } })
    {
        const auto trimmed = runAtLevel (levelDb);
        EXPECT_GT (unity.getMagnitude (0, unity.getNumSamples()), 0.01f);

        for (int i = 0; i < unity.getNumSamples(); ++i)
            ASSERT_NEAR (trimmed.getSample (0, i), unity.getSample (0, i) * gain, 1.0e-4f * gain + 1.0e-7f) << levelDb << " dB, frame " << i;
    }
}

TEST (SpringTank, LimitedWhateverTheInputLevel)
{
    EngineTestRig rig;
    rig.set (tankOnly()).set ({ { "reverbInput", 1.0f }, { "reverbSize", 1.0f }, { "reverbDamping", 0.0f } }).prepare();

    auto buffer = EngineTestRig::noise (44100, 1000.0f);
    rig.process (buffer);

    EXPECT_LE (lineMagnitude (rig.processor), 1.0f);
    EXPECT_LE (buffer.getMagnitude (0, buffer.getNumSamples()), 0.72f + 0.52f);
}

TEST (SpringTank, LargerAndLongerTanksRingLonger)
{
    auto tailAfterHalfASecond = [] (int range, float size)
    {
        EngineTestRig rig;
        rig.set (tankOnly()).set ({ { "reverbRange", (float) range }, { "reverbSize", size } }).prepare();
        auto excitation = EngineTestRig::noise (4410, 0.5f);
        rig.process (excitation);
        const auto tail = rig.processSilence (22050);
        return tail.getRMSLevel (0, 17640, 4410);
    };

    const float shortSmall = tailAfterHalfASecond (0, 0.0f);
    const float longDefault = tailAfterHalfASecond (1, 0.45f);
    const float longLarge = tailAfterHalfASecond (1, 1.0f);

    EXPECT_LT (shortSmall, longDefault);
    EXPECT_LT (longDefault, longLarge);
    EXPECT_GT (longLarge, 1.0e-3f);
}
