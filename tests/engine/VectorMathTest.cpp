// The saturators' tanh over every float: accuracy against double-precision
// tanh, exactly odd, exact at 0, bounded and never decreasing; the same
// result from every instruction set and batch width; and the batched sine.

#include "engine/VectorMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float floatOf (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

constexpr double allowedError = 4.0e-7;

// Below this, |tanh (x) - x| < x^3 / 3 < 2.1e-8, so the error against x
// bounds the error against tanh without evaluating it.
constexpr float nearZero = 0x1p-8f;

// From here up tanh (x) lies within 3.1e-8 below 1, so a result no more
// than allowedError below 1 is accurate enough.
constexpr float nearOne = 9.0f;

// Both limits are powers of two or small integers, so they start a chunk of
// 2^16 consecutive bit patterns and each chunk lies in one region.
constexpr uint32_t chunk = 1u << 16;

// The number of results in a chunk that break a property on their own:
// out of [-1, 1] (NaN included), not exactly odd, or below the result for
// the float before (`previous`, the last result of the chunk before).
uint32_t shapeFaults (const std::vector<float>& y, const std::vector<float>& negated, float previous)
{
    uint32_t faults = y[0] < previous ? 1 : 0;

    for (uint32_t i = 0; i < chunk; ++i)
        faults += (uint32_t) (! (std::abs (y[i]) <= 1.0f)) | (uint32_t) (bitsOf (negated[i]) != (bitsOf (y[i]) ^ 0x80000000u));

    for (uint32_t i = 1; i < chunk; ++i)
        faults += (uint32_t) (y[i] < y[i - 1]);

    return faults;
}

// The number of results in a chunk further than allowedError from
// double-precision tanh, by the cheapest test that holds in its region. A
// result close to x (or to 1) differs from it exactly in float arithmetic.
uint32_t accuracyFaults (const std::vector<float>& x, const std::vector<float>& y)
{
    uint32_t faults = 0;

    if (x[0] < nearZero)
    {
        constexpr float allowedFromX = (float) (allowedError - 2.1e-8);

        for (uint32_t i = 0; i < chunk; ++i)
            faults += (uint32_t) (std::abs (y[i] - x[i]) > allowedFromX);
    }
    else if (x[0] < nearOne)
    {
        for (uint32_t i = 0; i < chunk; ++i)
            faults += (uint32_t) (std::abs ((double) y[i] - std::tanh ((double) x[i])) > allowedError);
    }
    else
    {
        // Up to infinity; the NaNs after it have no accuracy to check.
        constexpr float allowedBelowOne = (float) allowedError;
        constexpr float infinity = std::numeric_limits<float>::infinity();

        for (uint32_t i = 0; i < chunk; ++i)
            faults += (uint32_t) (x[i] <= infinity && 1.0f - y[i] > allowedBelowOne);
    }

    return faults;
}
} // namespace

TEST (VectorMath, TanhOverEveryFloatIsAccurateOddBoundedAndNeverDecreasing)
{
    // As on the audio thread, where processBlock flushes denormals (and
    // where evaluating subnormal inputs would also take much longer).
    juce::ScopedNoDenormals noDenormals;

    std::vector<float> x (chunk), y (chunk), negated (chunk);
    float previous = 0.0f;   // tanh (+0)

    // Every non-negative bit pattern in increasing order: zero, subnormals,
    // normals, infinity and the NaNs; their negations give the other half.
    for (uint64_t start = 0; start < 0x80000000ull; start += chunk)
    {
        for (uint32_t i = 0; i < chunk; ++i)
            x[i] = floatOf ((uint32_t) start + i);

        for (uint32_t i = 0; i < chunk; ++i)
            negated[i] = -x[i];

        y = x;
        VectorMath::tanhInPlace (y.data(), (int) chunk);
        VectorMath::tanhInPlace (negated.data(), (int) chunk);

        ASSERT_EQ (shapeFaults (y, negated, previous), 0u) << "in the floats from " << x[0] << " to " << x[chunk - 1];
        previous = y[chunk - 1];

        ASSERT_EQ (accuracyFaults (x, y), 0u) << "in the floats from " << x[0] << " to " << x[chunk - 1];
    }

    EXPECT_EQ (bitsOf (previous), bitsOf (1.0f));   // the positive NaNs read as 1

    float zeros[] = { 0.0f, -0.0f };
    VectorMath::tanhInPlace (zeros, 2);
    EXPECT_EQ (bitsOf (zeros[0]), bitsOf (0.0f));
    EXPECT_EQ (bitsOf (zeros[1]), bitsOf (-0.0f));
}

TEST (VectorMath, TanhIsTheSameOnEveryInstructionSetAndBatchWidth)
{
    // Inputs across the whole range, in a count that leaves a partial vector.
    std::vector<float> inputs;
    std::mt19937 random (5);

    for (int i = 0; i < 100003; ++i)
        inputs.push_back (floatOf ((uint32_t) random()));
    for (float v = -12.0f; v <= 12.0f; v += 0.0037f)
        inputs.push_back (v);
    inputs.push_back (0.25f);
    inputs.push_back (std::nextafter (0.25f, 0.0f));

    auto expected = inputs;
    VectorMath::tanhInPlace (expected.data(), (int) expected.size());

    for (const auto set : { VectorMath::InstructionSet::sse2, VectorMath::InstructionSet::avx2, VectorMath::InstructionSet::avx512 })
    {
        if (! VectorMath::canRun (set))
            continue;

        auto values = inputs;
        VectorMath::tanhInPlaceWith (set, values.data(), (int) values.size());

        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ (bitsOf (values[i]), bitsOf (expected[i])) << "instruction set " << (int) set << ", x = " << inputs[i];
    }

    for (size_t i = 0; i + 8 <= inputs.size(); i += 8)
    {
        VectorMath::Float8 eight;
        VectorMath::Float4 four;

        for (int lane = 0; lane < 8; ++lane)
            eight.lane[lane] = inputs[i + (size_t) lane];
        for (int lane = 0; lane < 4; ++lane)
            four.lane[lane] = inputs[i + (size_t) lane];

        VectorMath::tanh8 (eight);
        VectorMath::tanh4 (four);

        for (int lane = 0; lane < 8; ++lane)
            ASSERT_EQ (bitsOf (eight.lane[lane]), bitsOf (expected[i + (size_t) lane])) << inputs[i + (size_t) lane];
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ (bitsOf (four.lane[lane]), bitsOf (expected[i + (size_t) lane])) << inputs[i + (size_t) lane];
    }
}

TEST (VectorMath, SinOfPhasesCoversAWholeCycleForAnyCount)
{
    constexpr int count = 1001;
    std::vector<float> phases ((size_t) count + 7, 0.0f), sines ((size_t) count + 7, 0.0f);

    for (int i = 0; i < count; ++i)
        phases[(size_t) i] = (float) i / (float) count;

    VectorMath::sinOfPhases (phases.data(), sines.data(), count);

    for (int i = 0; i < count; ++i)
        ASSERT_NEAR (sines[(size_t) i], std::sin (6.2831855 * phases[(size_t) i]), 3.0e-7) << phases[(size_t) i];
}
