// The batched tanh and sine agree with the exact functions to about one ulp
// and keep the properties the saturators rely on.

#include "engine/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Error of `value` against the exact result, in units in the last place of
// the correctly rounded float.
double ulpError (float value, double exact)
{
    const float rounded = (float) exact;
    const double ulp = (double) std::nextafter (std::abs (rounded), INFINITY) - (double) std::abs (rounded);
    return std::abs ((double) value - exact) / ulp;
}

// Inputs from tiny to beyond saturation, both signs.
std::vector<float> sweep()
{
    std::vector<float> values { 0.0f, -0.0f, 1.0e-30f, 1.0e-7f, 0.5f, 1.0f, 9.0f, 20.0f, 1.0e6f, 3.0e38f };

    for (float x = 1.0e-6f; x < 30.0f; x *= 1.0007f)
        values.push_back (x);

    const auto positives = values.size();
    for (size_t i = 0; i < positives; ++i)
        values.push_back (-values[i]);

    return values;
}
} // namespace

TEST (VectorMath, TanhIsOddBoundedExactAtZeroAndWithinAnUlp)
{
    const auto inputs = sweep();
    double worst = 0.0;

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
        {
            const float x = inputs[i + (size_t) lane];
            const float t = eight.lane[lane];
            ASSERT_LE (std::abs (t), 1.0f) << x;
            ASSERT_EQ (std::signbit (t), std::signbit (x)) << x;
            worst = std::max (worst, ulpError (t, std::tanh ((double) x)));

            if (lane < 4)
            {
                ASSERT_EQ (four.lane[lane], t) << x;
            }
        }

        VectorMath::Float8 negated;
        for (int lane = 0; lane < 8; ++lane)
            negated.lane[lane] = -inputs[i + (size_t) lane];
        VectorMath::tanh8 (negated);

        for (int lane = 0; lane < 8; ++lane)
            ASSERT_EQ (negated.lane[lane], -eight.lane[lane]) << inputs[i + (size_t) lane];
    }

    VectorMath::Float8 zeros;
    VectorMath::tanh8 (zeros);
    for (const float z : zeros.lane)
        EXPECT_EQ (z, 0.0f);

    EXPECT_LE (worst, 1.0);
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
