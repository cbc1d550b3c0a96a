// The build step that corrects JUCE's LV2 description, on text shaped like
// what JUCE 7.0.5 writes.

#include "tools/lv2-description/Lv2DescriptionFixes.h"

#include <gtest/gtest.h>

namespace fixes = Lv2DescriptionFixes;

namespace
{
// This builds a choice parameter as Turtle text, with one scale point per value, labelled in order
// from a list of four. Because of that list, at most four values may be passed. The tab written
// before the ';' after the maximum is part of the shape the fixer must read.
std::string choiceParameter (const std::string& minimum, const std::string& maximum, const std::vector<std::string>& values)
{
    const char* labels[] = { "Left", "Both", "Right", "Fourth" };
    std::string text = "plug:lfoTarget\n\ta lv2:Parameter ;\n\trdfs:label \"Reel LFO Assignment\" ;\n\trdfs:range atom:Float ;\n"
                       "\tlv2:default 1 ;\n\tlv2:minimum " + minimum + " ;\n\tlv2:maximum " + maximum + "\t ;\n"
                       "\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint ";

    // Scale points are separated by ", ", and the first one has no separator.
    for (size_t i = 0; i < values.size(); ++i)
        text += std::string (i == 0 ? "" : ", ") + "[\n\t\trdfs:label \"" + labels[i] + "\" ;\n\t\trdf:value " + values[i] + " ;\n\t]";

    return text + " .\n";
}

// This float parameter has no scale points. It comes before the choice so that each test also
// checks that the fix leaves a neighbouring statement unchanged.
const std::string floatParameter = "plug:mix\n\ta lv2:Parameter ;\n\trdfs:label \"Mix\" ;\n\trdfs:range atom:Float ;\n"
                                   "\tlv2:default 0.5 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 .\n";

// An empty homepage or mailbox is written as "<>", which is the form the maintainer fix must drop.
std::string pluginStatement (const std::string& homepage, const std::string& mailbox)
{
    return "<https://ombrevane.audio/plugins/ombrevane>\n\tui:ui <https://ombrevane.audio/plugins/ombrevane:UI> ;\n"
           "\ta lv2:Plugin ;\n\tdoap:name \"Ombrevane\" ;\n\tdoap:maintainer [\n\t\ta foaf:Person ;\n"
           "\t\tfoaf:name \"Ombrevane\" ;\n\t\tfoaf:homepage <" + homepage + "> ;\n\t\tfoaf:mbox <" + mailbox + "> ;\n"
           "\t] ;\n\tdoap:release [\n\t\ta doap:Version ;\n\t\tdoap:revision \"1.0.1\" ;\n\t] .\n";
}

// The input lists ui:noUserResize under extensionData and opts:interface under optionalFeature.
// The expected result removes exactly those two entries and keeps the order of everything else.
const std::string uiDescription =
    "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n\n"
    "<https://ombrevane.audio/plugins/ombrevane:UI>\n"
    "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n\n"
    "\tlv2:requiredFeature\n\t\tui:idleInterface ,\n\t\turid:map ,\n\t\tui:parent ;\n\n"
    "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;\n\n"
    "\topts:supportedOption\n\t\tui:scaleFactor ,\n\t\tparam:sampleRate .\n";

// An empty label gives rdfs:label "", which is the unnamed case that dropUnnamedPresets removes.
std::string presetStatement (const std::string& label)
{
    return "<https://ombrevane.audio/plugins/ombrevane:preset1>\n\ta pset:Preset ;\n"
           "\tlv2:appliesTo <https://ombrevane.audio/plugins/ombrevane> ;\n\trdfs:label \"" + label + "\" ;\n"
           "\tstate:state [ <https://ombrevane.audio/plugins/ombrevane:Program> \"0\"^^xsd:int ; ] .\n";
}
} // namespace

TEST (Lv2DescriptionFixesTest, ScalePointsMoveToTheirOwnValues)
{
    struct Case { std::string minimum, maximum; std::vector<std::string> written, expected; };
    // The written values are positions within 0..1, and the expected values are minimum + position
    // × (maximum − minimum), rounded to whole numbers. For the third case: −1 + 0.333333 × 3 =
    // −0.000001, which becomes 0, and −1 + 0.666667 × 3 = 1.000001, which becomes 1.
    const std::vector<Case> cases {
        { "0", "2", { "0", "0.5", "1" }, { "0", "1", "2" } },      // a three-way choice
        { "0", "1", { "0", "1" }, { "0", "1" } },                  // a switch, already right
        { "-1", "2", { "0", "0.333333", "0.666667", "1" }, { "-1", "0", "1", "2" } },
    };

    for (const auto& c : cases)
    {
        const auto fixed = fixes::placeScalePointsAtTheirValues (floatParameter + "\n" + choiceParameter (c.minimum, c.maximum, c.written));
        EXPECT_EQ (fixed, floatParameter + "\n" + choiceParameter (c.minimum, c.maximum, c.expected));
        // Running the fix again on its own output must change nothing.
        EXPECT_EQ (fixes::placeScalePointsAtTheirValues (fixed), fixed) << "a second run changed the text";
    }
}

TEST (Lv2DescriptionFixesTest, ScalePointsOverOtherRangesStopTheBuild)
{
    // Each of these must raise Lv2DescriptionError: a maximum of 2.5 that is not whole, a 0..4
    // range that three points cannot cover one step apart, and a minimum of "x" that is not a
    // number.
    EXPECT_THROW (fixes::placeScalePointsAtTheirValues (choiceParameter ("0", "2.5", { "0", "0.5", "1" })), fixes::Lv2DescriptionError);
    EXPECT_THROW (fixes::placeScalePointsAtTheirValues (choiceParameter ("0", "4", { "0", "0.5", "1" })), fixes::Lv2DescriptionError);
    EXPECT_THROW (fixes::placeScalePointsAtTheirValues (choiceParameter ("x", "2", { "0", "0.5", "1" })), fixes::Lv2DescriptionError);
}

TEST (Lv2DescriptionFixesTest, PluginIsDeclaredAProjectOnce)
{
    // The plugin's type list gains doap:Project after lv2:Plugin, on the same line.
    const auto fixed = fixes::declarePluginAProject (floatParameter + "\n" + pluginStatement ("https://ombrevane.audio", ""));
    EXPECT_NE (fixed.find ("\ta lv2:Plugin , doap:Project ;\n"), std::string::npos);
    EXPECT_EQ (fixes::declarePluginAProject (fixed), fixed);
}

TEST (Lv2DescriptionFixesTest, MaintainerLinksAreFullIrisOrLeftOut)
{
    struct Case { std::string homepage, mailbox, expectedHomepageLine, expectedMailboxLine; };
    // Cases in order: both links empty, so both lines are dropped; a homepage only; a bare mail
    // address that gains the "mailto:" prefix; and an address that already has the prefix and
    // stays as written.
    const std::vector<Case> cases {
        { "", "", "", "" },
        { "https://ombrevane.audio", "", "\t\tfoaf:homepage <https://ombrevane.audio> ;\n", "" },
        { "https://ombrevane.audio", "team@ombrevane.audio", "\t\tfoaf:homepage <https://ombrevane.audio> ;\n",
          "\t\tfoaf:mbox <mailto:team@ombrevane.audio> ;\n" },
        { "", "mailto:team@ombrevane.audio", "", "\t\tfoaf:mbox <mailto:team@ombrevane.audio> ;\n" },
    };

    for (const auto& c : cases)
    {
        const auto fixed = fixes::fixMaintainerLinks (pluginStatement (c.homepage, c.mailbox));
        // The comparison starts at doap:maintainer and stops at its closing "\t] ;", so only the
        // maintainer block is checked.
        const auto maintainer = fixed.substr (fixed.find ("\tdoap:maintainer"));
        EXPECT_EQ (maintainer.substr (0, maintainer.find ("\t] ;")),
                   "\tdoap:maintainer [\n\t\ta foaf:Person ;\n\t\tfoaf:name \"Ombrevane\" ;\n" + c.expectedHomepageLine + c.expectedMailboxLine);
        EXPECT_EQ (fixes::fixMaintainerLinks (fixed), fixed);
    }

    // A homepage without a scheme is not a full IRI. The fix raises an error instead of leaving it
    // in or dropping it.
    EXPECT_THROW (fixes::fixMaintainerLinks (pluginStatement ("ombrevane.audio", "")), fixes::Lv2DescriptionError);
}

TEST (Lv2DescriptionFixesTest, UiFeaturesAndExtensionDataAreListedWhereTheyBelong)
{
    const auto fixed = fixes::fixUiFeatureLists (uiDescription);

    EXPECT_EQ (fixed,
               "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n\n"
               "<https://ombrevane.audio/plugins/ombrevane:UI>\n"
               "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;\n\n"
               "\tlv2:requiredFeature\n\t\tui:idleInterface ,\n\t\turid:map ,\n\t\tui:parent ;\n\n"
               "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:options ;\n\n"
               "\topts:supportedOption\n\t\tui:scaleFactor ,\n\t\tparam:sampleRate .\n");
    EXPECT_EQ (fixes::fixUiFeatureLists (fixed), fixed);
}

TEST (Lv2DescriptionFixesTest, UnnamedPresetsAreDroppedAndNamedOnesKept)
{
    // This is the description without any preset, and it is what must remain once the unnamed
    // preset is dropped.
    const std::string head = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n\n"
                             "<https://ombrevane.audio/plugins/ombrevane>\n\ta lv2:Plugin ;\n\trdfs:seeAlso <dsp.ttl> .\n";

    // Dropping the preset also removes the blank line joined in before it, so the result equals
    // head exactly.
    EXPECT_EQ (fixes::dropUnnamedPresets (head + "\n" + presetStatement ("")), head);
    EXPECT_EQ (fixes::dropUnnamedPresets (head + "\n" + presetStatement ("Warm")), head + "\n" + presetStatement ("Warm"));
}
