// Numbers and switches read out of stored text: the framework's meaning for
// every ordinary text, and no undefined behaviour for hostile ones.

#include "io/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (NumberText, OrdinaryTextReadsAsTheFrameworkReadsIt)
{
    const char* const texts[] = { "0.25", "  -3.5e2 and more", "+7", ".5", "5.", "1.e3", "abc", "", "-", "1e", "1e+",
                                  "2E-3", "0x10", "nan", "-NaN", "inf", "-Infinity", "1e400", "-1e-400",
                                  "123456789012345678901234567890", "0.1350000053644180", "\t\n 42" };

    for (const auto* text : texts)
    {
        const double expected = juce::String (text).getDoubleValue();
        const double actual = NumberText::leadingNumber (text);

        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (actual)) << text;
        else
            EXPECT_DOUBLE_EQ (actual, expected) << text;
    }
}

TEST (NumberText, HugeExponentsSaturate)
{
    // The framework's own reader overflows a signed integer on these.
    EXPECT_EQ (NumberText::leadingNumber ("1e99999999999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ (NumberText::leadingNumber ("-1e99999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (NumberText::leadingNumber ("1e-99999999999"), 0.0);
    EXPECT_DOUBLE_EQ (NumberText::leadingNumber ("1e0000000000000000000000000000005"), 1.0e5);
}

TEST (NumberText, SwitchesReadAsTheFrameworkReadsThem)
{
    const struct { const char* text; bool on; } cases[] = {
        { "1", true }, { "0", false }, { "", false }, { " 0012", true }, { "-3", true }, { "true", true },
        { " Yes ", true }, { "false", false }, { "on", false }, { "-2147483648", true },
        { "99999999999999999999999", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::switchState (c.text), c.on) << c.text;
}
