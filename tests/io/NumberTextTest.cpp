// Numbers and switches read out of stored text: the framework's meaning for
// every ordinary text, and no undefined behaviour for hostile ones.

#include "io/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// Numbers given on a command line or stored in a file: decimal numbers as
// people write them, and nothing that only looks like one.
TEST (NumberText, DecimalNumbersAreReadAsPeopleWriteThem)
{
    const struct
    {
        const char* text;
        double number;
    } numbers[] = {
        { "0.25", 0.25 },
        { "-3", -3.0 },
        { "+7", 7.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "007", 7.0 },
        { "1e-3", 0.001 },
        { "2E3", 2000.0 },
        { "1.5e+2", 150.0 },
        { "4294967421", 4294967421.0 },
        { "1e400", std::numeric_limits<double>::infinity() },
        { "-0", 0.0 },
    };

    for (const auto& n : numbers)
    {
        const auto read = NumberText::decimal (n.text);
        ASSERT_TRUE (read.has_value()) << n.text;
        EXPECT_EQ (*read, n.number) << n.text;
    }

    const char* const notNumbers[] = { "", "-", "+", ".", "e3", "0x40", "0X3", "0x9", "nan", "inf", "-Infinity",
                                       " 1", "1 ", "1e", "1e+", "1.2.3", "64bpm", "250 ms", "1,5", "--1", "+-1",
                                       "1e3.5", "\xd9\xa1" /* an Arabic-Indic one */ };

    for (const auto* text : notNumbers)
        EXPECT_FALSE (NumberText::decimal (juce::String::fromUTF8 (text)).has_value()) << text;
}
