// Parsing of the options every tool shares: --state, --patch, --set.

#include "tools/common/SharedOptionParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Outcome = SharedOptionParser::Outcome;

struct ParseRun
{
    // Filled in as the parse loop goes; it still holds whatever was read before a failure.
    SharedToolOptions options;
    juce::StringArray leftOver;   // arguments the shared parser did not claim
    juce::String error;           // first error, empty when none
};

// Feeds each argument to the shared parser and stops at the first failure, so error is the first
// one and leftOver may be partial. Because the test below expects "saved.bin" to be absent from
// leftOver, parse must step i past a value it consumes.
ParseRun parseAll (const juce::StringArray& args)
{
    ParseRun run;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto outcome = SharedOptionParser::parse (args, i, run.options, run.error);

        if (outcome == Outcome::failed)
            return run;

        // An unclaimed argument is kept as is, so a tool option and its value, such as "--block"
        // then "64", come through as two separate entries.
        if (outcome == Outcome::notShared)
            run.leftOver.add (args[i]);
    }

    return run;
}

juce::StringArray argsOf (const std::vector<const char*>& list)
{
    juce::StringArray args;
    for (auto* a : list)
        args.add (a);
    return args;
}
} // namespace

// Spaced and "=" forms are mixed in one run. In "--set=delay=1.5e-1" the id is "delay" and the
// value parses to 0.15, so the split happens at the next "=". Settings keep the order given.
TEST (SharedOptionParser, ReadsEachOptionSpelledEitherWayAndLeavesTheRest)
{
    const auto run = parseAll (argsOf ({ "in.wav", "--state", "saved.bin", "--block", "64",
                                         "--patch=06 - Infinite Orchard", "--set", "mix=0.25",
                                         "--set=delay=1.5e-1", "--set", "lfoTarget=2", "out.wav" }));

    ASSERT_TRUE (run.error.isEmpty()) << run.error;
    EXPECT_EQ (run.options.stateFile, "saved.bin");
    // The spaces survive because the whole "--patch=..." is a single argument.
    EXPECT_EQ (run.options.patch, "06 - Infinite Orchard");
    ASSERT_EQ (run.options.settings.size(), 3u);
    EXPECT_EQ (run.options.settings[0].id, "mix");
    EXPECT_DOUBLE_EQ (run.options.settings[0].value, 0.25);
    EXPECT_EQ (run.options.settings[1].id, "delay");
    EXPECT_DOUBLE_EQ (run.options.settings[1].value, 0.15);
    EXPECT_EQ (run.options.settings[2].id, "lfoTarget");
    EXPECT_DOUBLE_EQ (run.options.settings[2].value, 2.0);
    EXPECT_EQ (run.leftOver, argsOf ({ "in.wav", "--block", "64", "out.wav" }));
}

TEST (SharedOptionParser, NegativeValuesAreNumbers)
{
    // The leading minus comes after "reverbLevel=", so it is read as part of the number and not as
    // an option.
    const auto run = parseAll (argsOf ({ "--set", "reverbLevel=-12.5" }));

    ASSERT_TRUE (run.error.isEmpty()) << run.error;
    ASSERT_EQ (run.options.settings.size(), 1u);
    EXPECT_DOUBLE_EQ (run.options.settings[0].value, -12.5);
}

struct BadArguments
{
    std::vector<const char*> args;
    // Checked as a substring, so a case can match just the stable part of the message.
    const char* expectedInError;
};

// GoogleTest calls this to print a case, so a failing case shows its arguments joined by spaces.
void PrintTo (const BadArguments& c, std::ostream* os)
{
    for (auto* a : c.args)
        *os << a << ' ';
}

class SharedOptionParserErrors : public ::testing::TestWithParam<BadArguments> {};

TEST_P (SharedOptionParserErrors, FailWithOneClearLine)
{
    const auto run = parseAll (argsOf (GetParam().args));

    EXPECT_TRUE (run.error.contains (GetParam().expectedInError)) << run.error;
    // A message must be one line, with no embedded newline.
    EXPECT_FALSE (run.error.containsChar ('\n')) << run.error;
}

// A missing value at the end, an empty value after "=", and an option where the value should be
// all fail the same way. Number parsing is strict: a leading space, nan, inf, overflow, hex and a
// comma decimal are rejected. --state and --patch may appear once, while --set can repeat.
INSTANTIATE_TEST_SUITE_P (
    Cases, SharedOptionParserErrors,
    ::testing::Values (BadArguments { { "--state" }, "--state needs a value: --state FILE" },
                       BadArguments { { "--state=" }, "--state needs a value: --state FILE" },
                       BadArguments { { "--state", "--block", "8" }, "--state needs a value" },
                       BadArguments { { "--patch" }, "--patch needs a value: --patch NAME|FILE" },
                       BadArguments { { "--set" }, "--set needs a value: --set ID=VALUE" },
                       BadArguments { { "--set", "mix" }, "--set expects ID=VALUE" },
                       BadArguments { { "--set", "=0.5" }, "--set expects ID=VALUE" },
                       BadArguments { { "--set", "mix=" }, "\"\" is not a number" },
                       BadArguments { { "--set", "mix=abc" }, "\"abc\" is not a number" },
                       BadArguments { { "--set", "mix=0.5x" }, "\"0.5x\" is not a number" },
                       BadArguments { { "--set", "mix= 0.5" }, "is not a number" },
                       BadArguments { { "--set", "mix=nan" }, "is not a number" },
                       BadArguments { { "--set", "mix=1e999" }, "is not a number" },
                       BadArguments { { "--set", "delaySync=0x3" }, "\"0x3\" is not a number" },
                       BadArguments { { "--set", "mix=0X1" }, "is not a number" },
                       BadArguments { { "--set", "mix=inf" }, "is not a number" },
                       BadArguments { { "--set", "mix=0,5" }, "is not a number" },
                       BadArguments { { "--state", "a", "--state", "b" }, "--state may be given only once" },
                       BadArguments { { "--patch", "a", "--patch", "b" }, "--patch may be given only once" }));
