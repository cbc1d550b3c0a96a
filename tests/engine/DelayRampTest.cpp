// The delay-time ramp: 80 ms linear glides, restarts from where the value
// is, and targets that differ only by rounding are ignored.

#include "engine/DelayRamp.h"

#include <gtest/gtest.h>

namespace
{
// Returns the value after `steps` calls to getNextValue, or the current value when `steps` is 0,
// so a test can step a ramp in chunks.
double advance (DelayRamp& ramp, int steps)
{
    double value = ramp.getCurrentValue();
    for (int i = 0; i < steps; ++i)
        value = ramp.getNextValue();
    return value;
}

class DelayRampTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Current and target both start at 1000, so each test begins with no ramp running.
        ramp.reset (44100.0, 0.08);
        ramp.setCurrentAndTargetValue (1000.0);
    }

    static constexpr int steps = 3528; // floor (0.08 x 44100)
    DelayRamp ramp;
};
} // namespace

TEST_F (DelayRampTest, GlidesLinearlyAndLandsOnTheTargetAfterTheFullRamp)
{
    ASSERT_EQ (ramp.getRampLengthInSamples(), steps);
    ramp.setTargetValue (2000.0);

    // Each of the 3528 steps adds (2000 - 1000) / 3528; after 1764 steps that gives 1000 + 500 =
    // 1500, within the tolerance for accumulated steps.
    EXPECT_NEAR (advance (ramp, steps / 2), 1500.0, 1.0e-9);
    EXPECT_TRUE (ramp.isSmoothing());
    // Exact equality: after the full length the value must land on the target itself, not near it.
    EXPECT_EQ (advance (ramp, steps / 2), 2000.0);
    EXPECT_FALSE (ramp.isSmoothing());
    EXPECT_EQ (ramp.getNextValue(), 2000.0);
}

TEST_F (DelayRampTest, ANewTargetMidRampRestartsAFullRampFromTheCurrentValue)
{
    ramp.setTargetValue (2000.0);
    const double midway = advance (ramp, steps / 4);   // 1250
    ramp.setTargetValue (5000.0);

    // 882 steps from 1000 give about 1250; a fresh full ramp to 5000 is halfway after 1764 steps,
    // at 1250 + 3750 / 2 = 3125.
    EXPECT_NEAR (advance (ramp, steps / 2), midway + (5000.0 - midway) / 2.0, 1.0e-9);
    EXPECT_TRUE (ramp.isSmoothing());
    EXPECT_EQ (advance (ramp, steps / 2), 5000.0);
    EXPECT_FALSE (ramp.isSmoothing());
}

TEST_F (DelayRampTest, TargetsWithinRoundingOfTheCurrentTargetAreIgnored)
{
    ramp.setTargetValue (2000.0);
    advance (ramp, steps / 2);

    // Half a float epsilon away: the running ramp carries on untouched.
    ramp.setTargetValue (2000.0 * (1.0 + 0.5 * FLT_EPSILON));
    EXPECT_EQ (ramp.getTargetValue(), 2000.0);
    EXPECT_EQ (advance (ramp, steps / 2), 2000.0);
    EXPECT_FALSE (ramp.isSmoothing());

    // Two float epsilons away is a real change and ramps again.
    ramp.setTargetValue (2000.0 * (1.0 + 2.0 * FLT_EPSILON));
    EXPECT_TRUE (ramp.isSmoothing());
}

TEST_F (DelayRampTest, WithoutARampLengthTheValueJumps)
{
    // A zero ramp length gives zero samples, so the next target is taken at once.
    ramp.reset (44100.0, 0.0);
    ramp.setTargetValue (3000.0);

    EXPECT_FALSE (ramp.isSmoothing());
    EXPECT_EQ (ramp.getCurrentValue(), 3000.0);
    EXPECT_EQ (ramp.getNextValue(), 3000.0);
}

TEST_F (DelayRampTest, ResetEndsARunningRampAtItsTarget)
{
    ramp.setTargetValue (2000.0);
    advance (ramp, 10);
    ramp.reset (48000.0, 0.08);

    // 0.08 x 48000 = 3840 samples.
    EXPECT_EQ (ramp.getRampLengthInSamples(), 3840);
    EXPECT_FALSE (ramp.isSmoothing());
    // Only 10 steps ran, yet reset leaves the value at the target, not partway.
    EXPECT_EQ (ramp.getCurrentValue(), 2000.0);
}
