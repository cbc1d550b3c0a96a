// The living deck: the 30 Hz tick ramps the tape brake and hands it to the
// audio, swings a plucked span back, turns the reels at the tape speed,
// drifts them under the reel LFO and follows reel offsets changed in the
// state. The laws are checked as plain numbers, the deck's motion as a
// plain state, and the deck is ticked by hand.

#include "editor/DeckAnimation.h"
#include "state/StateKeys.h"
#include "tests/editor/DeckTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using DeckAnimation::twoPi;

TEST (DeckAnimation, BrakeRampsOnAt14PercentAndOffAt7Point5PercentOfTheWayPerTick)
{
    float brake = 0.0f;
    brake = DeckAnimation::brakeStep (brake, true);
    EXPECT_FLOAT_EQ (brake, 0.14f);

    for (int i = 0; i < 4; ++i)
        brake = DeckAnimation::brakeStep (brake, true);
    EXPECT_NEAR (brake, 1.0f - std::pow (0.86f, 5.0f), 1.0e-6f);
    EXPECT_NEAR (brake, 0.53f, 0.005f);

    EXPECT_FLOAT_EQ (DeckAnimation::brakeStep (1.0f, false), 0.925f);
    EXPECT_FLOAT_EQ (DeckAnimation::brakeStep (0.5f, false), 0.4625f);

    // Within 0.001 of the target it snaps onto it, both ways.
    EXPECT_EQ (DeckAnimation::brakeStep (0.00105f, false), 0.0f);
    EXPECT_GT (DeckAnimation::brakeStep (0.0011f, false), 0.0f);
    EXPECT_EQ (DeckAnimation::brakeStep (0.9992f, true), 1.0f);
}

TEST (DeckAnimation, AReleasedPluckSwingsThroughRestAndSettles)
{
    DeckAnimation::PluckSpring spring { 1.0f, 0.0f };
    float lowest = spring.position;
    int ticks = 0;

    while (! DeckAnimation::hasSettled (spring) && ticks < 1000)
    {
        spring = DeckAnimation::pluckStep (spring, 0.0f, false);
        lowest = std::min (lowest, spring.position);
        ++ticks;
    }

    EXPECT_LT (lowest, -0.1f) << "the span swings past rest";
    EXPECT_LT (ticks, 150) << "settles within a few seconds";
    EXPECT_GT (ticks, 10);

    // Held, it moves towards the target: one tick from rest covers 0.31 of
    // the way, damped by 0.66.
    const auto held = DeckAnimation::pluckStep ({}, 0.5f, true);
    EXPECT_FLOAT_EQ (held.velocity, 0.5f * 0.31f * 0.66f);
    EXPECT_FLOAT_EQ (held.position, held.velocity);
}

TEST (DeckAnimation, ReelSpeedFollowsTheTapeSpeedAndFallsTo8PercentUnderFullBrake)
{
    EXPECT_FLOAT_EQ (DeckAnimation::reelSpeed (0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (DeckAnimation::reelSpeed (1.0f, 1.0f), 0.08f);
    EXPECT_FLOAT_EQ (DeckAnimation::reelSpeed (0.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ (DeckAnimation::lfoPhaseStep (2.0f), 2.0f * DeckAnimation::lfoPhaseStep (1.0f));
    EXPECT_FLOAT_EQ (DeckAnimation::lfoPhaseStep (1.0f) * 30.0f, 0.22f);
}

TEST (DeckAnimation, SpringWindowPulsesSlowerForALargerTankAndFasterWhenLoud)
{
    EXPECT_FLOAT_EQ (DeckAnimation::springPhaseStep (0.0f, true, 0.0f), 0.009f);
    EXPECT_FLOAT_EQ (DeckAnimation::springPhaseStep (1.0f, true, 0.0f), 0.0025f);
    EXPECT_FLOAT_EQ (DeckAnimation::springPhaseStep (0.0f, false, 0.0f), 0.009f * 1.45f);
    EXPECT_FLOAT_EQ (DeckAnimation::springPhaseStep (0.0f, true, 1.0f), 0.009f * 1.7f);
}

struct LfoCase
{
    const char* what;
    float phase, depth;
    bool enabled;
    int target;
    bool inverted;
    float left, right;
};

// With TANK POWER off the spring window's light dies away with the tank's
// tail: slowly for a large tank in the long range (the tail rings for
// seconds), at once for a small short one; on, it is full at once.
TEST (DeckAnimation, SpringLightDiesAwayWithTheTankTail)
{
    const auto lightAfter = [] (int ticks, float size, bool longRange)
    {
        float light = 1.0f;
        for (int i = 0; i < ticks; ++i)
            light = DeckAnimation::springLightStep (light, false, size, longRange);
        return light;
    };

    EXPECT_GT (lightAfter (30, 1.0f, true), 0.3f);     // after 1 s the big tank still rings
    EXPECT_EQ (lightAfter (300, 1.0f, true), 0.0f);    // after 10 s it is dark
    EXPECT_EQ (lightAfter (10, 0.0f, false), 0.0f);    // a small short tank is dark within a third of a second
    EXPECT_EQ (DeckAnimation::springLightStep (0.0f, true, 0.5f, true), 1.0f);
}

TEST (DeckAnimation, ReelLfoMovesTheAssignedReels)
{
    const LfoCase cases[] = {
        { "both reels, inverted, full depth", 0.25f, 1.0f, true, 1, true, -24.0f, 24.0f },
        { "both reels together", 0.25f, 1.0f, true, 1, false, 24.0f, 24.0f },
        { "left reel", 0.25f, 0.5f, true, 0, false, 12.0f, 0.0f },
        { "left reel inverted", 0.75f, 0.5f, true, 0, true, 12.0f, 0.0f },
        { "right reel", 0.75f, 1.0f, true, 2, false, 0.0f, -24.0f },
        { "off", 0.25f, 1.0f, false, 1, true, 0.0f, 0.0f },
        { "unknown target", 0.25f, 1.0f, true, 3, false, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto offsets = DeckAnimation::reelLfoOffsets (c.phase, c.depth, c.enabled, c.target, c.inverted);
        EXPECT_NEAR (offsets.left, c.left, 1.0e-4f) << c.what;
        EXPECT_NEAR (offsets.right, c.right, 1.0e-4f) << c.what;
    }
}

//==============================================================================
DeckMotion::Settings reelLfo (float depth, bool on, int target, bool inverted)
{
    return { 7.5f, depth, on, target, inverted };
}

TEST (DeckMotion, ReelLfoOffsetsFollowTheLfoSettings)
{
    DeckMotion motion;

    // The tick advances the phase first, then places the reels.
    motion.lfoPhase = 0.25f - DeckAnimation::lfoPhaseStep (1.0f);
    motion.advance (reelLfo (1.0f, true, 1, true));
    EXPECT_NEAR (motion.lfoPhase, 0.25f, 1.0e-6f);
    EXPECT_NEAR (motion.leftReelLfoOffset, -24.0f, 1.0e-3f);
    EXPECT_NEAR (motion.rightReelLfoOffset, 24.0f, 1.0e-3f);

    motion.advance (reelLfo (1.0f, false, 1, true));
    EXPECT_EQ (motion.leftReelLfoOffset, 0.0f);
    EXPECT_EQ (motion.rightReelLfoOffset, 0.0f);
    EXPECT_GT (motion.lfoPhase, 0.25f) << "the phase runs on while the LFO is off";
}

TEST (DeckMotion, PhasesAndAnglesStayWithinOnePeriod)
{
    DeckMotion motion;
    DeckMotion::Settings fastest;
    fastest.tapeSpeed = 15.0f;

    for (int i = 0; i < 3000; ++i)
    {
        motion.advance (fastest);
        ASSERT_TRUE (motion.tapeWobblePhase >= 0.0f && motion.tapeWobblePhase < twoPi) << "tick " << i;
        ASSERT_TRUE (motion.lfoPhase >= 0.0f && motion.lfoPhase < 1.0f) << "tick " << i;
        ASSERT_TRUE (motion.leftReelAngle > -twoPi && motion.leftReelAngle <= 0.0f) << "tick " << i;
        ASSERT_TRUE (motion.rightReelAngle > -twoPi && motion.rightReelAngle <= 0.0f) << "tick " << i;
        ASSERT_TRUE (motion.idlerAngle >= 0.0f && motion.idlerAngle < twoPi) << "tick " << i;
    }
}

//==============================================================================
class DeckTickTest : public DeckTest
{
protected:
    // How far the left reel, the wobble and the LFO move in one tick.
    struct Advance
    {
        float reel, wobble, lfo;
    };

    Advance advanceOfOneTick()
    {
        const float reel = motion().leftReelAngle, wobble = motion().tapeWobblePhase, lfo = motion().lfoPhase;
        tick();
        return { motion().leftReelAngle - reel, motion().tapeWobblePhase - wobble, motion().lfoPhase - lfo };
    }
};

TEST_F (DeckTickTest, HeldIdlerBrakeReachesTheAudioEngineAndWindsBackAfterTheRelease)
{
    mouse->press (deck->getLoopIdlerCentre());

    tick();
    EXPECT_FLOAT_EQ (processor.tapeBrakeAmount.load(), 0.14f);
    tick (4);
    EXPECT_NEAR (processor.tapeBrakeAmount.load(), 0.53f, 0.005f);

    mouse->release();
    const float held = processor.tapeBrakeAmount.load();
    tick();
    EXPECT_FLOAT_EQ (processor.tapeBrakeAmount.load(), held * 0.925f);

    tick (200);
    EXPECT_EQ (processor.tapeBrakeAmount.load(), 0.0f);
    EXPECT_EQ (motion().brakeAmount, 0.0f);
}

TEST_F (DeckTickTest, FullBrakeSlowsReelsAndWobbleTo8PercentButNotTheLfo)
{
    const auto free = advanceOfOneTick();
    EXPECT_FLOAT_EQ (free.reel, -0.075f);
    EXPECT_FLOAT_EQ (free.wobble, 0.055f);

    mouse->press (deck->getLoopIdlerCentre());
    tick (100);
    ASSERT_EQ (motion().brakeAmount, 1.0f);

    const auto braked = advanceOfOneTick();
    EXPECT_NEAR (braked.reel, 0.08f * free.reel, 1.0e-6f);
    EXPECT_NEAR (braked.wobble, 0.08f * free.wobble, 1.0e-6f);
    EXPECT_NEAR (braked.lfo, free.lfo, 1.0e-6f);
    mouse->release();
}

TEST_F (DeckTickTest, ReelsAndLfoRunTwiceAsFastAt15Ips)
{
    const auto atReference = advanceOfOneTick();

    setParameter ("tapeSpeed", 15.0f);
    const auto atDouble = advanceOfOneTick();

    EXPECT_FLOAT_EQ (motion().tapeSpeedNorm, 2.0f);
    EXPECT_NEAR (atDouble.reel, 2.0f * atReference.reel, 1.0e-5f);
    EXPECT_NEAR (atDouble.lfo, 2.0f * atReference.lfo, 1.0e-6f);
}

TEST_F (DeckTickTest, TheReelsAreHitWhereTheLfoDriftsThem)
{
    setParameter ("lfoTarget", 1.0f);
    setParameter ("lfoInvert", 1.0f);
    setParameter ("flutter", 1.0f);
    tick (20);

    ASSERT_LT (motion().leftReelLfoOffset, -10.0f);
    EXPECT_NEAR (motion().rightReelLfoOffset, -motion().leftReelLfoOffset, 1.0e-4f);
    EXPECT_FLOAT_EQ (deck->leftReelCentre().x, 236.0f + motion().leftReelLfoOffset);

    mouse->press (deck->leftReelCentre());
    EXPECT_EQ (deck->getDrag().getDraggedReel(), 1);
    mouse->release();
}

TEST_F (DeckTickTest, APluckedSpanIsLetGoOnlyOnceItHasSettled)
{
    const auto span = DeckGeometry::pointAlongTapeSpan (deck->getDeckState(), 4, 0.5f);
    mouse->press (span);
    mouse->dragBy (0.0f, 28.0f);
    tick (30);
    EXPECT_NEAR (motion().tapePluck, 1.0f, 0.01f);

    mouse->release();
    bool crossedRest = false;
    int ticks = 0;

    while (motion().grabbedTapeSpan != 0 && ticks < 1000)
    {
        tick();
        crossedRest = crossedRest || motion().tapePluck < 0.0f;
        ++ticks;
        if (motion().grabbedTapeSpan != 0)
        {
            EXPECT_NE (motion().tapePluck, 0.0f) << "tick " << ticks;
        }
    }

    EXPECT_TRUE (crossedRest);
    EXPECT_EQ (motion().grabbedTapeSpan, 0);
    EXPECT_EQ (motion().tapePluck, 0.0f);
}

TEST_F (DeckTickTest, ReelOffsetsFollowTheStateExceptDuringAReelDrag)
{
    processor.setPanelProperty (StateKeys::rightReelOffset, -30.0);
    tick();
    EXPECT_FLOAT_EQ (offsets().rightReelOffset, -30.0f);

    mouse->press (deck->leftReelCentre());
    mouse->dragBy (-10.0f, 0.0f);
    processor.setPanelProperty (StateKeys::leftReelOffset, 50.0);
    tick();
    EXPECT_FLOAT_EQ (offsets().leftReelOffset, -10.0f) << "ignored during the drag";

    mouse->release();
    tick();
    EXPECT_FLOAT_EQ (offsets().leftReelOffset, 50.0f);

    // A damaged value puts the reel home rather than off the panel. Such a
    // value only arrives in a restored session: the panel never writes one.
    processor.setPanelProperty (StateKeys::leftReelOffset, std::numeric_limits<double>::quiet_NaN());
    tick();
    EXPECT_FLOAT_EQ (offsets().leftReelOffset, 50.0f);

    auto session = processor.parameters.copyState().createXml();
    session->setAttribute (StateKeys::leftReelOffset, "nan");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*session, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    tick();
    EXPECT_EQ (offsets().leftReelOffset, 0.0f);
}
} // namespace
