// The LV2 bundle as a host reads it once installed: copied into a user's
// LV2 folder and read through lilv, the library LV2 hosts use.

#include "../support/TemporaryFolder.h"

#include <juce_core/juce_core.h>
#include <lilv/lilv.h>

#include <gtest/gtest.h>

namespace
{
const char* const pluginUri = "https://ombrevane.audio/plugins/ombrevane";

// Builds a new juce::File from the bundle path given at compile time on each call; the tests only
// read or copy that folder and never write to it.
juce::File builtLv2Bundle()
{
    return juce::File (OMBREVANE_LV2_BUNDLE);
}

// A lilv world that sees only one folder, as LV2_PATH=folder would.
class Lv2World
{
public:
    // The LV2_PATH option must be set before lilv_world_load_all, because load_all scans only the
    // folders in that path. As a result the system's own LV2 folders are not searched, and no
    // other installed copy can answer for this plug-in.
    explicit Lv2World (const juce::File& lv2Folder) : world (lilv_world_new())
    {
        LilvNode* path = lilv_new_string (world, lv2Folder.getFullPathName().toRawUTF8());
        lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path);
        lilv_node_free (path);
        lilv_world_load_all (world);
    }

    // Pointers from plugin() belong to the world and are valid only while this object lives. The
    // fixture's unique_ptr keeps it alive for the whole test.
    ~Lv2World() { lilv_world_free (world); }

    // Searches every plug-in that load_all found for the plug-in URI. Returns null when the copied
    // bundle does not declare that URI, and SetUp turns that into a failed assertion.
    const LilvPlugin* plugin() const
    {
        LilvNode* uri = lilv_new_uri (world, pluginUri);
        const LilvPlugin* found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        return found;
    }

    // The single value of `predicate` on `subject`, as text; empty when none.
    juce::String get (const LilvNode* subject, const char* predicate) const
    {
        LilvNode* property = lilv_new_uri (world, predicate);
        // lilv_world_get returns one matching object as a new node, or null when no statement
        // matches. The null check on the next lines keeps lilv_node_as_string from being called on
        // nothing.
        LilvNode* value = lilv_world_get (world, subject, property, nullptr);
        lilv_node_free (property);
        const juce::String text = value != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (value)) : juce::String();
        lilv_node_free (value);
        return text;
    }

    // The (value, label) pairs of a parameter's scale points, by value.
    std::map<float, juce::String> scalePoints (const juce::String& parameterUri) const
    {
        // Scale points are the objects of lv2:scalePoint whose subject is the parameter's URI.
        // Each point's rdf:value and rdfs:label are then read through get().
        LilvNode* parameter = lilv_new_uri (world, parameterUri.toRawUTF8());
        LilvNode* scalePoint = lilv_new_uri (world, LILV_NS_LV2 "scalePoint");
        LilvNodes* points = lilv_world_find_nodes (world, parameter, scalePoint, nullptr);
        std::map<float, juce::String> result;

        LILV_FOREACH (nodes, i, points)
        {
            const LilvNode* point = lilv_nodes_get (points, i);
            // Keyed by the value parsed as a float, so a missing or non-numeric value reads as 0.
            // A second point with the same value overwrites the first label, which shows up as a
            // wrong size or label because the tests compare whole maps. For example, points (0,
            // "Off") and (1, "On") give {0: "Off", 1: "On"}.
            result[get (point, LILV_NS_RDF "value").getFloatValue()] = get (point, LILV_NS_RDFS "label");
        }

        lilv_nodes_free (points);
        lilv_node_free (scalePoint);
        lilv_node_free (parameter);
        return result;
    }

    // Set once in the constructor. The fixture and tests also pass it straight to lilv for
    // resource loading and for their own queries.
    LilvWorld* const world;
};

// Takes ownership of a node from a lilv_plugin_get_* getter, which the caller must free, and frees
// it after copying its text. A null node, meaning the plug-in lacks that property, gives an empty
// string.
juce::String text (LilvNode* node)
{
    const auto result = node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node)) : juce::String();
    lilv_node_free (node);
    return result;
}

class Lv2InstalledDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (builtLv2Bundle().getChildFile ("dsp.ttl").existsAsFile());
        // The bundle must sit directly inside the folder given as LV2_PATH, because lilv looks for
        // bundles among that folder's children.
        ASSERT_TRUE (builtLv2Bundle().copyDirectoryTo (userLv2Folder.getChildFile ("Ombrevane.lv2")));
        // Created only after the copy, because the world scans the folder once, in its
        // constructor, and would miss files added later.
        lv2 = std::make_unique<Lv2World> (userLv2Folder);
        plugin = lv2->plugin();
        ASSERT_NE (plugin, nullptr) << "lilv does not find the installed plug-in";
        // load_all reads manifests only. Loading the plug-in's resource also reads the data files
        // the manifest points to, which the scale-point, release and preset queries need.
        lilv_world_load_resource (lv2->world, lilv_plugin_get_uri (plugin));
    }

    // Declared before userLv2Folder because members initialise in declaration order, and that
    // member is built from this folder's path.
    TemporaryFolder installRoot { "ombrevane-lv2-install" };
    juce::File userLv2Folder { juce::String (installRoot.path().string()) };
    // Destroyed in reverse declaration order, so the lilv world is freed before installRoot is
    // destroyed.
    std::unique_ptr<Lv2World> lv2;
    const LilvPlugin* plugin = nullptr;
};
} // namespace

TEST_F (Lv2InstalledDescriptionTest, SwitchesAndChoicesLabelTheirOwnValues)
{
    // Each parameter's URI is the plug-in URI, a colon and the parameter ID, for example prefix +
    // "hold".
    const juce::String prefix = juce::String (pluginUri) + ":";
    const std::map<float, juce::String> onOff { { 0.0f, "Off" }, { 1.0f, "On" } };
    const std::map<float, juce::String> shortLong { { 0.0f, "Short" }, { 1.0f, "Long" } };

    EXPECT_EQ (lv2->scalePoints (prefix + "lfoTarget"), (std::map<float, juce::String> { { 0.0f, "Left" }, { 1.0f, "Both" }, { 2.0f, "Right" } }));
    EXPECT_EQ (lv2->scalePoints (prefix + "delayMode"), shortLong);
    EXPECT_EQ (lv2->scalePoints (prefix + "reverbRange"), shortLong);
    EXPECT_EQ (lv2->scalePoints (prefix + "driveQuality"), (std::map<float, juce::String> { { 0.0f, "Standard" }, { 1.0f, "HQ" } }));

    // The 18 sync choices are spot-checked at both ends and on each side of index 9 "1/4" and
    // index 10 "1/4 D".
    const auto tapeSync = lv2->scalePoints (prefix + "delaySync");
    ASSERT_EQ (tapeSync.size(), 18u);
    EXPECT_EQ (tapeSync.at (0.0f), "Free");
    EXPECT_EQ (tapeSync.at (1.0f), "1/32");
    EXPECT_EQ (tapeSync.at (9.0f), "1/4");
    EXPECT_EQ (tapeSync.at (10.0f), "1/4 D");
    EXPECT_EQ (tapeSync.at (17.0f), "8/1");

    for (const auto* id : { "lfoEnabled", "lfoInvert", "hold", "reverbEnabled" })
        EXPECT_EQ (lv2->scalePoints (prefix + id), onOff) << id;
}

TEST_F (Lv2InstalledDescriptionTest, NameVersionAndMaintainerComeFromTheProject)
{
    EXPECT_EQ (text (lilv_plugin_get_name (plugin)), "Ombrevane");
    EXPECT_EQ (text (lilv_plugin_get_author_name (plugin)), "Ombrevane");
    EXPECT_EQ (text (lilv_plugin_get_author_homepage (plugin)), OMBREVANE_HOMEPAGE_URL);

    // An address is published only when one is configured, and then as mailto:.
    const auto email = text (lilv_plugin_get_author_email (plugin));
    EXPECT_TRUE (email.isEmpty() || email.startsWith ("mailto:")) << email;

    // The version sits one step away: the plug-in's doap:release points to a release node, and
    // that node's doap:revision holds the version string. Two lookups are chained to reach it.
    LilvNode* release = lilv_new_uri (lv2->world, "http://usefulinc.com/ns/doap#release");
    LilvNode* releaseNode = lilv_world_get (lv2->world, lilv_plugin_get_uri (plugin), release, nullptr);
    ASSERT_NE (releaseNode, nullptr);
    EXPECT_EQ (lv2->get (releaseNode, "http://usefulinc.com/ns/doap#revision"), OMBREVANE_PROJECT_VERSION);
    lilv_node_free (releaseNode);
    lilv_node_free (release);
}

TEST_F (Lv2InstalledDescriptionTest, OffersNoUnnamedPreset)
{
    LilvNode* presetClass = lilv_new_uri (lv2->world, "http://lv2plug.in/ns/ext/presets#Preset");
    // Lists the resources typed as presets that are related to the plug-in. When there are none,
    // the loop runs zero times and the test passes.
    LilvNodes* presets = lilv_plugin_get_related (plugin, presetClass);

    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get (presets, i);
        // Each preset's own data is loaded before its label is queried, because loading the
        // plug-in's resource does not read it.
        lilv_world_load_resource (lv2->world, preset);
        EXPECT_TRUE (lv2->get (preset, LILV_NS_RDFS "label").isNotEmpty()) << lilv_node_as_uri (preset);
    }

    lilv_nodes_free (presets);
    lilv_node_free (presetClass);
}

// lv2_validate (Debian's lv2-dev, with sordi's sord_validate) against the
// LV2 specifications installed with it. What it still reports is only
// lv2:portProperty on parameters (switches are lv2:toggled, switches and
// choices lv2:enumeration): the LV2 schema types that property for ports
// alone, but hosts read it on parameters too (JUCE's LV2 host shows the
// labels of an enumeration and treats a toggled parameter as a switch), so
// the description keeps it.
TEST (Lv2ValidatorTest, ReportsNothingButPortPropertiesOnParameters)
{
    const auto validator = juce::File ("/usr/bin/lv2_validate");
    ASSERT_TRUE (validator.existsAsFile()) << "lv2_validate is missing: scripts/setup.sh --with-test-tools installs it (lv2-dev, sordi)";

    const auto bundle = builtLv2Bundle();
    juce::ChildProcess run;
    // Default ChildProcess flags capture both stdout and stderr, so the validator's error lines
    // reach the report whichever stream it uses.
    ASSERT_TRUE (run.start (juce::StringArray { validator.getFullPathName(), bundle.getChildFile ("manifest.ttl").getFullPathName(),
                                                bundle.getChildFile ("dsp.ttl").getFullPathName(),
                                                bundle.getChildFile ("ui.ttl").getFullPathName() }));
    const auto report = run.readAllProcessOutput();
    run.waitForProcessToFinish (60000);

    auto lines = juce::StringArray::fromLines (report);
    int errors = 0, expected = 0;

    for (int i = 0; i < lines.size(); ++i)
    {
        if (! lines[i].startsWith ("error: "))
            continue;

        ++errors;
        // An accepted error spans three lines: the domain message, the subject (a parameter URI
        // under the plug-in prefix) and the predicate. trim() removes their indentation.
        // StringArray's [] gives an empty string past the end, so an error on the last lines
        // simply fails the match.
        const bool portPropertyOnParameter = lines[i] == "error: Subject not in domain <http://lv2plug.in/ns/lv2core#Port>"
                                             && lines[i + 1].trim().startsWith (juce::String (pluginUri) + ":")
                                             && lines[i + 2].trim() == "http://lv2plug.in/ns/lv2core#portProperty";
        expected += portPropertyOnParameter ? 1 : 0;
        // joinIntoString (sep, i, 4) prints the error line and the three lines after it.
        EXPECT_TRUE (portPropertyOnParameter) << lines.joinIntoString ("\n", i, 4);
    }

    // Checks the number of error lines counted here against the validator's own summary, so an
    // error this loop failed to parse still fails the test. For example, three port-property
    // errors need "Found 3 error".
    EXPECT_TRUE (report.contains ("Found " + juce::String (errors) + " error")) << report;
    EXPECT_EQ (expected, errors);
}
