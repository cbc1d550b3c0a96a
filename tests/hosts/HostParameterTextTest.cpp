// What a host shows for each parameter and what it makes of typed text.

#include "HostTestNames.h"

#include <cmath>

namespace
{
// One switch or choice parameter, by display name, with the texts a host should show for it.
struct ChoiceLabels
{
    const char* name;
    // Label i belongs to normalised value i/(size-1).
    std::vector<juce::String> labels;   // in the order of their values
};

const std::vector<ChoiceLabels>& switchesAndChoices()
{
    // Built once on first call; every entry has at least two labels, so the count-1 divisor below
    // is never zero.
    static const std::vector<ChoiceLabels> table {
        { "Reel LFO On", { "Off", "On" } },        { "Reel LFO Assignment", { "Left", "Both", "Right" } },
        { "Invert Reel LFO", { "Off", "On" } },    { "Hold", { "Off", "On" } },
        { "Delay Range", { "Short", "Long" } },    { "Spring Tank Range", { "Short", "Long" } },
        { "Spring Tank Power", { "Off", "On" } },  { "Tape Drive Quality", { "Standard", "HQ" } },
        { "Tape Sync", { "Free", "1/32", "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/4 D",
                         "1/2 T", "1/2", "1/2 D", "1/1", "2/1", "4/1", "8/1" } },
    };
    return table;
}

class HostParameterTextTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostParameterTextTest, SwitchesAndChoicesShowTheirLabelsAtTheirOwnValues)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam());
    ASSERT_NE (plugin, nullptr);

    for (const auto& choice : switchesAndChoices())
    {
        SCOPED_TRACE (choice.name);
        auto* parameter = findParameter (*plugin, choice.name);
        ASSERT_NE (parameter, nullptr);

        // A parameter with N labels must report N steps, e.g. three for Reel LFO Assignment.
        const int count = (int) choice.labels.size();
        ASSERT_EQ (parameter->getNumSteps(), count);

        for (int index = 0; index < count; ++index)
        {
            // Steps are evenly spaced across 0..1: three labels give 0, 0.5 and 1; Tape Sync's 18
            // labels put "1/4" (index 9) at 9/17, about 0.529.
            const float value = (float) index / (float) (count - 1);
            EXPECT_EQ (parameter->getText (value, 64), choice.labels[(size_t) index]);
            // Checks the reverse direction as well: typing a label must land exactly on its step's
            // value.
            EXPECT_FLOAT_EQ (parameter->getValueForText (choice.labels[(size_t) index]), value);
        }
    }
}

OMBREVANE_FOR_EACH_FORMAT (HostParameterTextTest);

// VST3 hosts show the product's own texts with units and parse typed text
// with the product's rules: every text reads back as itself.
TEST (HostParameterTextVst3Test, EveryParameterTextReadsBackAsItself)
{
    auto plugin = HostedPluginLoader::instance().create (PluginKind::vst3);
    ASSERT_NE (plugin, nullptr);

    for (auto* parameter : productParameters (*plugin))
    {
        SCOPED_TRACE (parameter->getName (64).toStdString());

        // Ends, interior points and values near the ends. A round trip compares text with text,
        // not values, because several values can show the same text.
        for (const float value : { 0.0f, 0.01f, 0.1f, 0.25f, 0.5f, 0.61f, 0.75f, 0.9f, 0.999f, 1.0f })
        {
            const auto text = parameter->getText (value, 64);
            const auto parsed = parameter->getValueForText (text);
            EXPECT_EQ (parameter->getText (parsed, 64), text) << "at " << value;
        }
    }
}

TEST (HostParameterTextVst3Test, DefaultsShowTheProductsTexts)
{
    auto plugin = HostedPluginLoader::instance().create (PluginKind::vst3);
    ASSERT_NE (plugin, nullptr);

    // Display texts expected for each parameter's default value, units included, as a VST3 host
    // would show them.
    const std::vector<std::pair<const char*, const char*>> defaults {
        { "Delay Time", "4.00 s" },        { "Feedback", "72.0 %" },         { "Mix", "50 %" },
        { "Tape Tone", "6.50 kHz" },       { "Tape Drive", "20 %" },         { "Wow Depth", "3.00 ms" },
        { "Wow Rate", "0.180 Hz" },        { "Reel LFO Travel", "15 %" },    { "Reel LFO On", "On" },
        { "Reel LFO Assignment", "Both" }, { "Invert Reel LFO", "Off" },     { "Tape Speed", "7.50 ips" },
        { "Hold", "Off" },                 { "Delay Range", "Long" },        { "Spring Excitation", "65 %" },
        { "Spring Tank Range", "Long" },   { "Spring Tank Size", "45 %" },   { "Spring Damping", "50 %" },
        { "Reverb Pre-Delay", "25 ms" },   { "Spring Mix", "20 %" },         { "Spring Tank Power", "On" },
        { "Spring Output Level", "0.0 dB" }, { "Tape Sync", "Free" }, { "Tape Drive Quality", "Standard" },
    };

    // A name with no matching parameter is skipped here rather than failed.
    for (const auto& [name, text] : defaults)
        if (auto* parameter = findParameter (*plugin, name))
            EXPECT_EQ (parameter->getCurrentValueAsText(), text) << name;
}

// The drive quality is a setting: a VST3 host shows it but does not offer it
// for automation, while every other parameter is automatable.
TEST (HostParameterTextVst3Test, OnlyTheDriveQualityIsNotAutomatable)
{
    auto plugin = HostedPluginLoader::instance().create (PluginKind::vst3);
    ASSERT_NE (plugin, nullptr);

    // isAutomatable must be true for every parameter and false only for the one named "Tape Drive
    // Quality".
    for (auto* parameter : productParameters (*plugin))
        EXPECT_EQ (parameter->isAutomatable(), parameter->getName (64) != "Tape Drive Quality") << parameter->getName (64);
}

// LV2 has no text conversion of its own: hosts show the value in the
// parameter's own units, from the range and default in the plug-in's
// description. Those must be the product's.
TEST (HostParameterTextLv2Test, ContinuousParametersShowTheirRangeAndDefaultInTheirOwnUnits)
{
    auto plugin = HostedPluginLoader::instance().create (PluginKind::lv2);
    ASSERT_NE (plugin, nullptr);

    // Range ends and default in the parameter's own units; fallback is the expected default.
    struct Range { const char* name; double minimum, fallback, maximum; };
    const std::vector<Range> ranges {
        { "Delay Time", 0.01, 4.0, 120.0 },     { "Feedback", 0.0, 0.72, 0.985 },       { "Mix", 0.0, 0.5, 1.0 },
        { "Tape Tone", 600.0, 6500.0, 20000.0 }, { "Tape Drive", 0.0, 0.2, 1.0 },        { "Wow Depth", 0.0, 3.0, 20.0 },
        { "Wow Rate", 0.03, 0.18, 2.0 },         { "Reel LFO Travel", 0.0, 0.15, 1.0 },  { "Tape Speed", 3.75, 7.5, 15.0 },
        { "Spring Excitation", 0.0, 0.65, 1.0 }, { "Spring Tank Size", 0.0, 0.45, 1.0 }, { "Spring Damping", 0.0, 0.5, 1.0 },
        { "Reverb Pre-Delay", 0.0, 25.0, 250.0 }, { "Spring Mix", 0.0, 0.2, 1.0 },       { "Spring Output Level", -24.0, 0.0, 6.0 },
    };

    for (const auto& range : ranges)
    {
        auto* parameter = findParameter (*plugin, range.name);
        ASSERT_NE (parameter, nullptr);
        // getDoubleValue reads the leading number of the shown text, so any unit suffix is
        // ignored.
        const auto shown = [&] (float value) { return parameter->getText (value, 64).getDoubleValue(); };

        // Tolerance is a ten-thousandth of the span: for Tape Tone (600 to 20000) that is 1.94,
        // for Mix (0 to 1) 0.0001.
        EXPECT_NEAR (shown (0.0f), range.minimum, 1.0e-4 * (range.maximum - range.minimum)) << range.name;
        // The default is read through getDefaultValue, so this checks the declared default, not
        // the current value.
        EXPECT_NEAR (shown (parameter->getDefaultValue()), range.fallback, 1.0e-4 * (range.maximum - range.minimum)) << range.name;
        EXPECT_NEAR (shown (1.0f), range.maximum, 1.0e-4 * (range.maximum - range.minimum)) << range.name;
    }
}
