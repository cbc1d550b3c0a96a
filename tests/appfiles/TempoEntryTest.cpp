// The desktop application's own tempo: the text typed into "Tempo..." and
// kept in the settings file, and the tempo of the TAP button's taps.

#include "app/files/TapTempo.h"
#include "app/files/TempoSetting.h"

#include <gtest/gtest.h>

#include <vector>

// The cases pin the accepted text: plain ASCII digits with an optional point and fraction,
// surrounding spaces trimmed, and a value from 20 to 999 inclusive. Signs, exponents, units, a
// leading zero, a bare leading point, a second point and other scripts' digits are all refused.
TEST (TempoSetting, TypedTempos)
{
    const struct { const char* typed; std::optional<double> tempo; } cases[] = {
        { "120", 120.0 },   { "97.5", 97.5 },  { " 20 ", 20.0 },    { "999", 999.0 },   { "60.", 60.0 },
        { "19.99", {} },    { "1000", {} },    { "0", {} },         { "", {} },         { "  ", {} },
        { "-90", {} },      { "+90", {} },     { "9e1", {} },       { "90 bpm", {} },   { ".5", {} },
        { "1.2.3", {} },    { "nan", {} },     { "0120", {} },      { "١٢٠", {} },
    };

    // Built with fromUTF8 so the non-ASCII digits arrive as characters, not bytes; streaming the
    // typed text names any failing case.
    for (const auto& c : cases)
        EXPECT_EQ (TempoSetting::parse (juce::String::fromUTF8 (c.typed)), c.tempo) << c.typed;
}

TEST (TempoSetting, TemposAreShownToATenthWithoutTrailingZeros)
{
    EXPECT_EQ (TempoSetting::format (120.0), "120");
    EXPECT_EQ (TempoSetting::format (97.5), "97.5");
    // Rounding is to one decimal before trailing zeros are dropped: 89.96 rounds to 90.0 and shows
    // as 90.
    EXPECT_EQ (TempoSetting::format (133.333), "133.3");
    EXPECT_EQ (TempoSetting::format (89.96), "90");

    // The round trip holds at both ends of the range and for a value with a fraction.
    for (const double tempo : { 20.0, 97.5, 999.0 })
        EXPECT_EQ (TempoSetting::parse (TempoSetting::format (tempo)), tempo);
}

TEST (TapTempo, TheTempoOfTheLastTaps)
{
    struct Case
    {
        const char* what;
        std::vector<double> taps;          // milliseconds
        std::optional<double> tempo;       // after the last tap
    };

    // The expected tempo is 60000 over the mean gap of the last five taps. Gaps of 590, 620 and
    // 590 average 600, giving 100. A gap longer than 3000 ms, or a clock that goes back, restarts
    // the count. A 40 ms gap would be 1500 BPM, so it gives nothing.
    const Case cases[] = {
        { "one tap says nothing yet", { 0.0 }, {} },
        { "two taps half a second apart", { 0.0, 500.0 }, 120.0 },
        { "an uneven hand averages out", { 0.0, 590.0, 1210.0, 1800.0 }, 100.0 },
        { "only the last five taps count", { 0.0, 1000.0, 2000.0, 2600.0, 3200.0, 3800.0, 4400.0 }, 100.0 },
        { "a long pause starts a new count", { 0.0, 500.0, 1000.0, 5000.0 }, {} },
        { "and the new count goes on from there", { 0.0, 500.0, 5000.0, 5750.0 }, 80.0 },
        { "a beat of three seconds is the slowest", { 0.0, 3000.0 }, 20.0 },
        { "taps faster than 999 BPM give nothing", { 0.0, 40.0 }, {} },
        { "a clock that goes back starts again", { 1000.0, 500.0, 1100.0 }, 100.0 },
        { "a third of a beat is kept to a tenth", { 0.0, 450.0 }, 133.3 },
    };

    for (const auto& c : cases)
    {
        TapTempo tapTempo;
        std::optional<double> tempo;

        for (const double at : c.taps)
            tempo = tapTempo.tap (at);

        EXPECT_EQ (tempo, c.tempo) << c.what;
    }
}
