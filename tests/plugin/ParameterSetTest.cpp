// The host parameters: order, identity, ranges, defaults and the text shown
// and typed for each.

#include "plugin/LoopwrightAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One expected host parameter. versionHint and automatable default to 1 and true, so only the rows
// added later spell them out.
struct ParameterRow
{
    const char* id;
    const char* name;
    float start;
    float end;
    float defaultValue;
    // Compared only when positive; switch and choice rows carry 0 and have no skew check.
    float skew;
    int versionHint = 1;
    bool automatable = true;
};

// Host index order; skew 0 marks bool and choice parameters.
const ParameterRow expectedParameters[] = {
    { "delay",          "Delay Time",          0.01f,  120.0f,   4.0f,    0.14448217f },
    { "feedback",       "Feedback",            0.0f,   0.985f,   0.72f,   1.0f },
    { "mix",            "Mix",                 0.0f,   1.0f,     0.5f,    1.0f },
    { "tone",           "Tape Tone",           600.0f, 20000.0f, 6500.0f, 0.46718466f },
    { "drive",          "Tape Drive",          0.0f,   1.0f,     0.2f,    1.0f },
    { "wow",            "Wow Depth",           0.0f,   20.0f,    3.0f,    1.0f },
    { "rate",           "Wow Rate",            0.03f,  2.0f,     0.18f,   0.35f },
    { "flutter",        "Reel LFO Travel",     0.0f,   1.0f,     0.15f,   1.0f },
    { "lfoEnabled",     "Reel LFO On",         0.0f,   1.0f,     1.0f,    0.0f },
    { "lfoTarget",      "Reel LFO Assignment", 0.0f,   2.0f,     1.0f,    0.0f },
    { "lfoInvert",      "Invert Reel LFO",     0.0f,   1.0f,     0.0f,    0.0f },
    { "tapeSpeed",      "Tape Speed",          3.75f,  15.0f,    7.5f,    0.63092977f },
    { "hold",           "Hold",                0.0f,   1.0f,     0.0f,    0.0f },
    { "delayMode",      "Delay Range",         0.0f,   1.0f,     1.0f,    0.0f },
    { "reverbInput",    "Spring Excitation",   0.0f,   1.0f,     0.65f,   1.0f },
    { "reverbRange",    "Spring Tank Range",   0.0f,   1.0f,     1.0f,    0.0f },
    { "reverbSize",     "Spring Tank Size",    0.0f,   1.0f,     0.45f,   1.0f },
    { "reverbDamping",  "Spring Damping",      0.0f,   1.0f,     0.5f,    1.0f },
    { "reverbPreDelay", "Reverb Pre-Delay",    0.0f,   250.0f,   25.0f,   1.0f },
    { "reverbMix",      "Spring Mix",          0.0f,   1.0f,     0.2f,    1.0f },
    { "reverbEnabled",  "Spring Tank Power",   0.0f,   1.0f,     1.0f,    0.0f },
    { "reverbLevel",    "Spring Output Level", -24.0f, 6.0f,     0.0f,    1.0f },
    // Added later, each after every parameter before it; the drive quality is
    // a setting the host shows but does not automate.
    { "delaySync",      "Tape Sync",           0.0f,   17.0f,    0.0f,    0.0f, 2, true },
    { "driveQuality",   "Tape Drive Quality",  0.0f,   1.0f,     0.0f,    0.0f, 2, false },
};

class ParameterSetTest : public ::testing::Test
{
protected:
    // Each test gets a freshly constructed processor, so every value read is a construction
    // default unless the test sets it.
    LoopwrightAudioProcessor processor;

    // Looks the ID up in the processor's parameter tree. EXPECT_NE is used because gtest's ASSERT
    // macros only work in functions that return void; the failure message names the ID that was
    // not found.
    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
};
} // namespace

TEST_F (ParameterSetTest, HostSeesEveryParameterInOrderWithItsDefault)
{
    const auto& hostParameters = processor.getParameters();
    // The count is checked first, so indexing the table by host index cannot run past its end.
    ASSERT_EQ (hostParameters.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < hostParameters.size(); ++i)
    {
        const auto& row = expectedParameters[i];
        // The host list holds base parameters. The cast to the ranged type gives access to the ID
        // and the range, and every expected row is a ranged parameter.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p->getParameterID(), row.id);
        // 100 characters is longer than any name in the table, so the full name is compared.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), row.versionHint);
        // Only driveQuality expects false here.
        EXPECT_EQ (p->isAutomatable(), row.automatable);
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getLabel(), juce::String());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        // The raw value holds the real, unnormalised value, for example 4.0 s for delay rather
        // than a 0..1 position.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue);

        if (row.skew > 0.0f)
        {
            EXPECT_FLOAT_EQ (range.skew, row.skew);
            // An interval of 0 means the range is continuous and does not snap to steps.
            EXPECT_EQ (range.interval, 0.0f);
            EXPECT_FALSE (range.symmetricSkew);
        }
    }
}

TEST_F (ParameterSetTest, CentredRangesPutTheirCentreAtMidTravel)
{
    // With a non-symmetric skew, JUCE maps v to ((v - start) / (end - start))^skew. Each skew is
    // ln 0.5 divided by the log of the centre's proportion. For delay, (1 - 0.01) / 119.99 =
    // 0.00825, and raising that to 0.14448 gives 0.5.
    const std::pair<const char*, float> centres[] = { { "delay", 1.0f }, { "tone", 5000.0f }, { "tapeSpeed", 7.5f } };

    for (const auto& [id, centre] : centres)
        EXPECT_NEAR (parameter (id).convertTo0to1 (centre), 0.5f, 1e-6f) << id;
}

TEST_F (ParameterSetTest, ChoicesAndSwitchesUseJuceText)
{
    // Each default picks an entry from its choice list: lfoTarget's default 1 is "Both", and
    // delayMode's default 1 is "Long".
    EXPECT_EQ (parameter ("lfoTarget").getCurrentValueAsText(), "Both");
    EXPECT_EQ (parameter ("delayMode").getCurrentValueAsText(), "Long");
    EXPECT_EQ (parameter ("reverbRange").getCurrentValueAsText(), "Long");
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("lfoTarget")).choices,
               juce::StringArray ({ "Left", "Both", "Right" }));
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("delayMode")).choices,
               juce::StringArray ({ "Short", "Long" }));
    EXPECT_EQ (parameter ("driveQuality").getCurrentValueAsText(), "Standard");
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("driveQuality")).choices,
               juce::StringArray ({ "Standard", "HQ" }));
    EXPECT_EQ (parameter ("delaySync").getCurrentValueAsText(), "Free");
    // 18 entries, which is why the table gives delaySync the range 0 to 17. Default 0 shows
    // "Free".
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("delaySync")).choices,
               juce::StringArray ({ "Free", "1/32", "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4",
                                    "1/4 D", "1/2 T", "1/2", "1/2 D", "1/1", "2/1", "4/1", "8/1" }));
    // Switches print "On" and "Off"; lfoEnabled defaults to 1 and hold to 0.
    EXPECT_EQ (parameter ("lfoEnabled").getCurrentValueAsText(), "On");
    EXPECT_EQ (parameter ("hold").getCurrentValueAsText(), "Off");
}

namespace
{
// One pair of a real (unnormalised) value and its text, used in both directions by the tables
// below.
struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

// Value -> text, including the default of every continuous parameter.
const TextCase valueToTextCases[] = {
    { "delay", 4.0f, "4.00 s" },       { "delay", 0.25f, "250 ms" },     { "delay", 0.01f, "10 ms" },
    { "delay", 1.0f, "1.00 s" },       { "delay", 9.99f, "9.99 s" },     { "delay", 10.0f, "10.0 s" },
    { "delay", 120.0f, "120.0 s" },    { "feedback", 0.72f, "72.0 %" },  { "mix", 0.5f, "50 %" },
    { "tone", 6500.0f, "6.50 kHz" },   { "tone", 999.0f, "999 Hz" },     { "tone", 1000.0f, "1.00 kHz" },
    { "tone", 20000.0f, "20.00 kHz" }, { "drive", 0.2f, "20 %" },        { "wow", 3.0f, "3.00 ms" },
    { "rate", 0.18f, "0.180 Hz" },     { "flutter", 0.15f, "15 %" },     { "tapeSpeed", 7.5f, "7.50 ips" },
    { "tapeSpeed", 3.75f, "3.75 ips" }, { "tapeSpeed", 15.0f, "15.0 ips" }, { "reverbInput", 0.65f, "65 %" },
    { "reverbSize", 0.45f, "45 %" },   { "reverbDamping", 0.5f, "50 %" }, { "reverbPreDelay", 25.0f, "25 ms" },
    { "reverbMix", 0.2f, "20 %" },     { "reverbLevel", 0.0f, "0.0 dB" }, { "reverbLevel", -24.0f, "-24.0 dB" },
    { "mix", 0.333f, "33.3 %" },       { "reverbPreDelay", 12.5f, "12.5 ms" },
};

// Typed text -> value after the parameter limits it to its range.
const TextCase textToValueCases[] = {
    { "delay", 0.25f, "250ms" },     { "delay", 0.25f, "250 MS" },   { "delay", 2.0f, "2" },
    { "delay", 0.01f, "fast" },      { "delay", 3.5f, " 3.5 s" },    { "tone", 2500.0f, "2.5k" },
    { "tone", 2500.0f, "2500" },     { "tone", 600.0f, "hz" },        { "feedback", 0.8f, "80" },
    { "feedback", 0.985f, "99" },    { "mix", 0.8f, "80" },           { "drive", 0.8f, "80 %" },
    { "reverbMix", 0.8f, "80" },     { "wow", 12.5f, "12.5 ms" },     { "rate", 1.25f, "1.25" },
    { "tapeSpeed", 15.0f, "30" },    { "reverbPreDelay", 100.0f, "100" }, { "reverbLevel", -6.0f, "-6 dB" },
    // Text a user or a host may send on purpose: "nan" is no number, huge
    // numbers and infinities stop at the range ends, and an exponent too
    // long for any integer is read without overflowing one.
    { "delay", 0.01f, "nan" },       { "mix", 0.0f, "NaN %" },        { "reverbLevel", 0.0f, "-nan dB" },
    { "delay", 120.0f, "inf" },      { "tone", 600.0f, "-inf k" },    { "feedback", 0.985f, "1e39" },
    { "delay", 120.0f, "1e99999999999999999999 ms" },                 { "wow", 0.0f, "1e-99999999999999999999" },
    { "reverbLevel", -24.0f, "-9e99999999999999999999" },             { "tone", 20000.0f, "1e300k" },
};
} // namespace

// Each value is normalised and then printed with getText at that position, as a host does. The
// unit and precision change with size, so delay 0.25 prints "250 ms" and 10 prints "10.0 s", and
// the round trip through 0..1 must not move 9.99 off "9.99 s".
TEST_F (ParameterSetTest, ValuesShowWithTheirUnits)
{
    for (const auto& c : valueToTextCases)
    {
        auto& p = parameter (c.id);
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 0), c.text) << c.id << " at " << c.value;
    }
}

TEST_F (ParameterSetTest, TypedTextBecomesValuesInRange)
{
    for (const auto& c : textToValueCases)
    {
        auto& p = parameter (c.id);
        // getValueForText returns a 0..1 position, which is converted back before comparing. The
        // tolerance is relative plus a small absolute part, so results of 0 still need a
        // near-exact match. For delay at 120 it is 120 × 1e-5 + 1e-6 = 0.001201.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.value, std::abs (c.value) * 1e-5f + 1e-6f)
            << c.id << " from '" << c.text << "'";
    }
}
