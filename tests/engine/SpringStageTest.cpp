// The spring tank: its settings at 44.1 kHz, pre-delay, excite, power, mix,
// level trim and a tail that keeps decaying while it is not heard.

#include "EngineTestRig.h"
#include "engine/SpringStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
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

float lineMagnitude (const Engine& engine)
{
    const auto& a = engine.getSpringLineA();
    const auto& b = engine.getSpringLineB();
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

    // Excite: gain linear in the control, cutoff with its square. The
    // default 0.65 also pins the order of the single-precision arithmetic:
    // the square first, then the scaling (6962.1245 Hz, where scaling
    // first would give 6962.125 Hz).
    const struct { float excite; float gain; float cutoffHz; } exciteTable[] = {
        { 0.0f, 0.0f, 350.0f }, { 0.5f, 0.675f, 4262.5f }, { 0.65f, 0.8775f, 6962.12451f }, { 1.0f, 1.35f, 16000.0f },
    };

    for (const auto& row : exciteTable)
    {
        p.reverbInput = row.excite;
        EXPECT_FLOAT_EQ (springSettings (p).exciteGain, row.gain) << row.excite;
        EXPECT_EQ (springSettings (p).exciteCoefficient, 1.0f - std::exp (-6.2831855f * row.cutoffHz / 44100.0f)) << row.excite;
    }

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

namespace
{
// One impulse into a silent tank, heard through the tank alone. Expected
// values are written out by hand: the pre-delay and line lengths in
// samples, the Excite filter's cutoff, the damping coefficient and the
// level trim as a gain.
struct TankImpulseCase
{
    double sampleRate;
    float range;
    float size;
    float excite;
    float damping;
    float preDelayMs;
    float levelDb;
    int preDelaySamples;
    int lengthA;
    int lengthB;
    float exciteGain;
    float exciteCutoffHz;
    float dampCoefficient;
    float levelGain;
};

void PrintTo (const TankImpulseCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, range " << c.range << ", size " << c.size << ", excite " << c.excite << ", damping "
        << c.damping << ", " << c.preDelayMs << " ms, " << c.levelDb << " dB";
}

class TankImpulse : public ::testing::TestWithParam<TankImpulseCase> {};
} // namespace

TEST_P (TankImpulse, ArrivesThroughLineAThenLineBAfterThePreDelay)
{
    const auto c = GetParam();
    EngineTestRig rig (c.sampleRate, 512);
    rig.set (tankOnly())
        .set ({ { "reverbRange", c.range }, { "reverbSize", c.size }, { "reverbInput", c.excite }, { "reverbDamping", c.damping },
                { "reverbPreDelay", c.preDelayMs }, { "reverbLevel", c.levelDb } })
        .prepare();

    constexpr float height = 0.5f;
    auto buffer = EngineTestRig::impulse (c.preDelaySamples + c.lengthB + 1, height);
    rig.process (buffer);

    // The first sample out of the Excite filter enters both lines; line A
    // is heard at +0.72, line B (fed at 0.58) at -0.52, each through the
    // first step of its damping filter. By the time line B arrives, line A's
    // echo has died away in its damping filter.
    const float exciteCoefficient = 1.0f - std::exp (-6.2831855f * c.exciteCutoffHz / (float) c.sampleRate);
    const float tankInput = height * exciteCoefficient * c.exciteGain;
    const float firstFromA = 0.72f * c.dampCoefficient * std::tanh (tankInput) * c.levelGain;
    const float firstFromB = -0.52f * c.dampCoefficient * std::tanh (0.58f * tankInput) * c.levelGain;
    const int arrivalA = c.preDelaySamples + c.lengthA;
    const int arrivalB = c.preDelaySamples + c.lengthB;

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (buffer.getMagnitude (ch, 0, arrivalA), 0.0f);
        EXPECT_NEAR (buffer.getSample (ch, arrivalA), firstFromA, 2.0e-6f);
        EXPECT_NE (buffer.getSample (ch, arrivalA + 1), 0.0f);   // smeared by damping and the Excite filter's tail
        EXPECT_NEAR (buffer.getSample (ch, arrivalB), firstFromB, 2.0e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TankImpulse,
    ::testing::Values (
        //              rate   range size  excite damp  pre-delay level   pre    A     B     gain    cutoff   damp     level gain
        TankImpulseCase { 44100.0, 1.0f, 0.45f, 1.0f, 0.0f, 0.0f, 0.0f,     0,    2000, 3058, 1.35f,  16000.0f, 0.42f,   1.0f },
        TankImpulseCase { 44100.0, 1.0f, 0.45f, 1.0f, 0.0f, 250.0f, 0.0f,   11025, 2000, 3058, 1.35f, 16000.0f, 0.42f,   1.0f },
        TankImpulseCase { 44100.0, 0.0f, 0.45f, 0.5f, 1.0f, 10.0f, 6.0f,    441,  1040, 1590, 0.675f, 4262.5f,  0.035f,  1.9952623f },
        TankImpulseCase { 48000.0, 1.0f, 0.45f, 0.65f, 0.5f, 25.0f, -24.0f, 1200, 2177, 3329, 0.8775f, 6962.125f, 0.2275f, 0.0630957f },
        TankImpulseCase { 96000.0, 1.0f, 0.0f, 0.2f, 0.8f, 37.0f, -3.0f,    3552, 2496, 3936, 0.27f,  976.0f,   0.112f,  0.7079458f }));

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
    const float ringingAtSwitchOff = lineMagnitude (rig.engine);
    rig.processSilence (rig.glideFrames());   // the tank's output and input fade out
    const auto whileOff = rig.processSilence (13230);   // longer than a line, so every slot is rewritten

    EXPECT_EQ (whileOff.getMagnitude (0, whileOff.getNumSamples()), 0.0f);   // not heard
    const float ringingBeforeSwitchOn = lineMagnitude (rig.engine);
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
        EXPECT_GT (rig.peaks.output, 0.5f);   // the output peak still measures it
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

    EXPECT_LE (lineMagnitude (rig.engine), 1.0f);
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
