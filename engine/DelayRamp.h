#pragma once

#include <cfloat>
#include <cmath>

// The tape's delay time in samples, moved linearly towards its target over a
// fixed number of samples. Works like juce::SmoothedValue with linear
// smoothing, with two differences: it keeps double precision (a delay of two
// minutes is millions of samples, where single precision has no fraction
// left), and a new target that is only a rounding error away from the
// current one is ignored instead of restarting the ramp.
class DelayRamp
{
public:
    // Sets the ramp length to floor(rampSeconds x sampleRate) samples and
    // ends any running ramp at its target.
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampSeconds * sampleRate);
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (double value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    // A target approximately equal to the current target is ignored. Any
    // other target starts a full-length ramp from the current value, also in
    // the middle of a running ramp; with a ramp length of 0 the value jumps.
    void setTargetValue (double newTarget) noexcept
    {
        if (isApproximatelyEqual (newTarget, target))
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (newTarget);
            return;
        }

        target = newTarget;
        countdown = stepsToTarget;
        step = (target - current) / (double) countdown;
    }

    // Advances one sample and returns the new value; the last step lands on
    // the target exactly.
    double getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    // The next `count` values, as `count` calls of getNextValue give them.
    void nextValues (double* values, int count) noexcept
    {
        int i = 0;

        for (; i < count && countdown > 0; ++i)
            values[i] = getNextValue();

        for (; i < count; ++i)
            values[i] = target;
    }

    double getCurrentValue() const noexcept   { return current; }
    double getTargetValue() const noexcept    { return target; }
    bool isSmoothing() const noexcept         { return countdown > 0; }
    int getRampLengthInSamples() const noexcept { return stepsToTarget; }

    // Equal within single-precision rounding: no more than FLT_EPSILON times
    // the larger magnitude apart, or no more than FLT_MIN apart.
    static bool isApproximatelyEqual (double a, double b) noexcept
    {
        const double difference = std::abs (a - b);
        return difference <= (double) FLT_MIN
            || difference <= (double) FLT_EPSILON * std::fmax (std::abs (a), std::abs (b));
    }

private:
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    int countdown = 0;
    int stepsToTarget = 0;
};
