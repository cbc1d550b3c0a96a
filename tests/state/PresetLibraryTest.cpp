// The patch library on disk: the folder, listing order, factory patches,
// the legacy copy, and loading and saving patch files. Every test runs on a
// temporary home folder.

#include "plugin/LoopwrightAudioProcessor.h"
#include "state/PresetFiles.h"
#include "state/StateKeys.h"
#include "../support/AddressSpaceLimit.h"
#include "../support/ProcessorTestUtils.h"
#include "../support/FileSizeLimit.h"
#include "../support/TemporaryHome.h"
#include "FileSyncRecorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using SaveResult = LoopwrightAudioProcessor::PresetSaveResult;

// The six factory patch names in the order the listing gives them. factoryNameList compares
// listings against this order, and factoryFileNames compares the files on disk.
const char* const factoryNames[] = { "01 - Silver Slap", "02 - Ghost Capstan", "03 - Wire Cathedral",
                                     "04 - Dub Dynamo", "05 - Polar Drift", "06 - Infinite Orchard" };

using Names = std::vector<std::string>;

// Drops the folder and the extension but keeps the order of the files, so each comparison checks
// the order as well as the names.
Names presetNames (const juce::Array<juce::File>& files)
{
    Names names;

    for (const auto& file : files)
        names.push_back (file.getFileNameWithoutExtension().toStdString());

    return names;
}

Names factoryNameList()
{
    return { std::begin (factoryNames), std::end (factoryNames) };
}

// The names begin "01" to "06", so this list is already in sorted order and can be compared
// directly with the sorted output of allFilesBelow.
Names factoryFileNames()
{
    Names files;

    for (const auto* name : factoryNames)
        files.push_back (std::string (name) + ".lwtp");

    return files;
}

// Every file below `folder`, hidden ones and those in subfolders included,
// sorted by path.
Names allFilesBelow (const juce::File& folder)
{
    Names paths;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        paths.push_back (file.getRelativePathFrom (folder).toStdString());

    // Sorted so that comparisons do not depend on the order in which the file system hands back
    // entries.
    std::sort (paths.begin(), paths.end());
    return paths;
}

// The stored name usually differs from the file name it is written to, which lets tests show where
// a loaded name comes from. Only delay is stored, so every other parameter is absent. For example,
// patchXml ("PARAMETERS", "Beta", 2.5f) holds a single PARAM with value "2.5".
juce::String patchXml (const juce::String& rootTag, const juce::String& storedName, float delay)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " presetName=\"" + storedName + "\">"
         + "<PARAM id=\"delay\" value=\"" + juce::String (delay) + "\"/></" + rootTag + ">\n";
}

// The "value" of the PARAM element for `id` in a patch document; NaN when
// there is none.
double storedValue (const juce::XmlElement& xml, const char* id)
{
    // getChildByAttribute returns the first child whose id matches. A NaN for a missing PARAM
    // fails every EXPECT_NEAR or EXPECT_EQ it meets, since NaN compares unequal to everything.
    if (auto* param = xml.getChildByAttribute ("id", id))
        return param->getDoubleAttribute ("value");

    return std::numeric_limits<double>::quiet_NaN();
}

class PresetLibraryTest : public ::testing::Test
{
protected:
    // Declared before processor, so the temporary home exists before the processor is built and is
    // torn down only after the processor is gone; members are built in declaration order and
    // destroyed in reverse.
    TemporaryHome home;
    LoopwrightAudioProcessor processor;

    juce::File presetFolder() const { return processor.getPresetDirectory(); }
    juce::File legacyFolder() const { return processor.getLegacyPresetDirectory(); }
    // "./" keeps a leading "~" from being read as a home folder.
    juce::File presetFile (const juce::String& name) const { return presetFolder().getChildFile ("./" + name + ".lwtp"); }

    // Creates the parent folders first, so callers can name files in folders that do not exist
    // yet. An ASSERT failure here returns only from this helper: the failure is recorded, but the
    // test goes on.
    static void writeText (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    float parameter (const char* id) const { return ProcessorTestUtils::parameterValue (processor, id); }
};
} // namespace

// ---------------------------------------------------------------------------
// Folders and listing

TEST_F (PresetLibraryTest, FoldersLieUnderTheHomeFolder)
{
    // Both folders are built under the temporary home, so nothing the tests write reaches the real
    // one.
    const auto library = home.path().getChildFile ("Library").getChildFile ("Application Support");

    EXPECT_EQ (presetFolder(), library.getChildFile ("Ombrevane").getChildFile ("Presets"));
    EXPECT_EQ (legacyFolder(), library.getChildFile ("Loopwright").getChildFile ("Presets"));
    EXPECT_FALSE (presetFolder().exists()) << "asking for the folder must not create it";
    // With no folder present, the listing is empty rather than an error.
    EXPECT_TRUE (processor.getPresetFiles().isEmpty());
}

TEST_F (PresetLibraryTest, ListsOnlyPatchFilesInNaturalCaseSensitiveOrder)
{
    // Natural order puts "2" before "10", and the case-sensitive order puts "B" before "a" and
    // "b". notes.txt, the file in Sub and the folder named Folder.lwtp must all stay out of the
    // listing.
    for (const auto* name : { "10 - Ten.lwtp", "b.lwtp", "2 - Two.lwtp", "a.lwtp", "B.lwtp",
                              "notes.txt", "Sub/Inner.lwtp", "Folder.lwtp/Inside.txt" })
        writeText (presetFolder().getChildFile (name), "<PARAMETERS/>");

    EXPECT_EQ (presetNames (processor.getPresetFiles()),
               (Names { "2 - Two", "10 - Ten", "B", "a", "b" }));

    // The folder is read anew on every call.
    presetFile ("2 - Two").deleteFile();
    // Deleting one patch and adding another between the two calls shows that the second listing is
    // not reused from the first.
    writeText (presetFile ("1 - One"), "<PARAMETERS/>");
    EXPECT_EQ (presetNames (processor.getPresetFiles()),
               (Names { "1 - One", "10 - Ten", "B", "a", "b" }));
}

TEST_F (PresetLibraryTest, FindsAPatchByItsExactName)
{
    processor.ensureFactoryPresets();

    EXPECT_EQ (processor.findPresetFile ("03 - Wire Cathedral"), presetFile ("03 - Wire Cathedral"));
    // The match respects case, and a name that already carries the extension is not matched
    // either.
    EXPECT_EQ (processor.findPresetFile ("03 - wire cathedral"), juce::File());
    EXPECT_EQ (processor.findPresetFile ("03 - Wire Cathedral.lwtp"), juce::File());
    EXPECT_EQ (processor.findPresetFile ("Nowhere"), juce::File());
}

// ---------------------------------------------------------------------------
// Factory patches

TEST_F (PresetLibraryTest, FirstStartCreatesTheFolderWithExactlyTheSixFactoryPatches)
{
    // With no legacy folder, the six factory patches are the only source of files.
    ASSERT_FALSE (legacyFolder().exists());

    processor.ensureFactoryPresets();

    ASSERT_TRUE (presetFolder().isDirectory());
    EXPECT_EQ (presetNames (processor.getPresetFiles()), factoryNameList());

    // allFilesBelow also sees hidden files and subfolders, so a leftover temporary file would show
    // here.
    EXPECT_EQ (allFilesBelow (presetFolder()), factoryFileNames()) << "no temporary files may be left behind";

    // The live state is not touched: it still has no patch name.
    EXPECT_EQ (processor.getCurrentPresetName(), StateKeys::unsavedPresetName);
}

TEST_F (PresetLibraryTest, FactoryFilesAreIndentedXmlOfTheWholeTree)
{
    processor.ensureFactoryPresets();

    const auto text = presetFile ("02 - Ghost Capstan").loadFileAsString();
    // The declaration, a blank line and then the root, with each line ending in CR LF. This
    // differs from the one-line host blob.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS "));
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"delay\" value=\""));

    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    // One child element per parameter, so the file carries the whole tree, not just the values the
    // factory table names.
    EXPECT_EQ (xml->getNumChildElements(), processor.getParameters().size());

    // On a first start the live tree has no panel properties, so the file
    // carries only the three the factory table sets.
    EXPECT_EQ (xml->getNumAttributes(), 3);
    // The attribute order is fixed too: presetName, then the left and right reel offsets.
    EXPECT_EQ (xml->getAttributeName (0), "presetName");
    EXPECT_EQ (xml->getAttributeName (1), "leftReelOffset");
    EXPECT_EQ (xml->getAttributeName (2), "rightReelOffset");
}

namespace
{
struct FactoryPatch
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;   // every parameter and both reel offsets
};

// Transcribed patch by patch, independently of the table in the product.
const FactoryPatch factoryPatches[] = {
    { "01 - Silver Slap",
      { { "delay", 0.135f }, { "feedback", 0.32f }, { "mix", 0.28f }, { "tone", 13500.0f }, { "drive", 0.18f },
        { "wow", 0.8f }, { "rate", 0.65f }, { "flutter", 0.08f }, { "lfoEnabled", 0.0f }, { "lfoTarget", 1.0f },
        { "lfoInvert", 0.0f }, { "tapeSpeed", 15.0f }, { "hold", 0.0f }, { "delayMode", 0.0f },
        { "reverbInput", 0.58f }, { "reverbRange", 0.0f }, { "reverbSize", 0.18f }, { "reverbDamping", 0.34f },
        { "reverbPreDelay", 8.0f }, { "reverbMix", 0.1f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -5.0f },
        { "leftReelOffset", -18.0f }, { "rightReelOffset", 18.0f } } },
    { "02 - Ghost Capstan",
      { { "delay", 0.72f }, { "feedback", 0.68f }, { "mix", 0.48f }, { "tone", 4800.0f }, { "drive", 0.32f },
        { "wow", 4.8f }, { "rate", 0.19f }, { "flutter", 0.38f }, { "lfoEnabled", 1.0f }, { "lfoTarget", 1.0f },
        { "lfoInvert", 1.0f }, { "tapeSpeed", 7.5f }, { "hold", 0.0f }, { "delayMode", 0.0f },
        { "reverbInput", 0.67f }, { "reverbRange", 0.0f }, { "reverbSize", 0.42f }, { "reverbDamping", 0.58f },
        { "reverbPreDelay", 32.0f }, { "reverbMix", 0.24f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -3.0f },
        { "leftReelOffset", 14.0f }, { "rightReelOffset", -14.0f } } },
    { "03 - Wire Cathedral",
      { { "delay", 4.8f }, { "feedback", 0.78f }, { "mix", 0.52f }, { "tone", 6200.0f }, { "drive", 0.14f },
        { "wow", 2.2f }, { "rate", 0.11f }, { "flutter", 0.18f }, { "lfoEnabled", 1.0f }, { "lfoTarget", 1.0f },
        { "lfoInvert", 0.0f }, { "tapeSpeed", 7.5f }, { "hold", 0.0f }, { "delayMode", 1.0f },
        { "reverbInput", 0.72f }, { "reverbRange", 1.0f }, { "reverbSize", 0.95f }, { "reverbDamping", 0.28f },
        { "reverbPreDelay", 70.0f }, { "reverbMix", 0.48f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -2.0f },
        { "leftReelOffset", -28.0f }, { "rightReelOffset", 28.0f } } },
    { "04 - Dub Dynamo",
      { { "delay", 0.42f }, { "feedback", 0.83f }, { "mix", 0.5f }, { "tone", 2300.0f }, { "drive", 0.38f },
        { "wow", 1.4f }, { "rate", 0.25f }, { "flutter", 0.12f }, { "lfoEnabled", 0.0f }, { "lfoTarget", 2.0f },
        { "lfoInvert", 0.0f }, { "tapeSpeed", 7.5f }, { "hold", 0.0f }, { "delayMode", 0.0f },
        { "reverbInput", 0.85f }, { "reverbRange", 1.0f }, { "reverbSize", 0.68f }, { "reverbDamping", 0.52f },
        { "reverbPreDelay", 15.0f }, { "reverbMix", 0.38f }, { "reverbEnabled", 1.0f }, { "reverbLevel", 1.0f },
        { "leftReelOffset", -8.0f }, { "rightReelOffset", 22.0f } } },
    { "05 - Polar Drift",
      { { "delay", 12.5f }, { "feedback", 0.9f }, { "mix", 0.6f }, { "tone", 3300.0f }, { "drive", 0.22f },
        { "wow", 7.5f }, { "rate", 0.06f }, { "flutter", 0.72f }, { "lfoEnabled", 1.0f }, { "lfoTarget", 1.0f },
        { "lfoInvert", 1.0f }, { "tapeSpeed", 3.75f }, { "hold", 0.0f }, { "delayMode", 1.0f },
        { "reverbInput", 0.54f }, { "reverbRange", 1.0f }, { "reverbSize", 0.74f }, { "reverbDamping", 0.7f },
        { "reverbPreDelay", 110.0f }, { "reverbMix", 0.3f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -4.0f },
        { "leftReelOffset", 36.0f }, { "rightReelOffset", -36.0f } } },
    { "06 - Infinite Orchard",
      { { "delay", 28.0f }, { "feedback", 0.972f }, { "mix", 0.63f }, { "tone", 7200.0f }, { "drive", 0.16f },
        { "wow", 3.5f }, { "rate", 0.09f }, { "flutter", 0.42f }, { "lfoEnabled", 1.0f }, { "lfoTarget", 1.0f },
        { "lfoInvert", 0.0f }, { "tapeSpeed", 7.5f }, { "hold", 0.0f }, { "delayMode", 1.0f },
        { "reverbInput", 0.6f }, { "reverbRange", 1.0f }, { "reverbSize", 0.88f }, { "reverbDamping", 0.4f },
        { "reverbPreDelay", 45.0f }, { "reverbMix", 0.28f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -3.0f },
        { "leftReelOffset", -42.0f }, { "rightReelOffset", 42.0f } } },
};

// The reel offsets are attributes of the root, not PARAM children, so the loops below read them
// differently.
bool isReelOffset (const juce::String& key)
{
    return key == StateKeys::leftReelOffset || key == StateKeys::rightReelOffset;
}

// The file holds the float constant widened to double (0.42f is stored as
// 0.41999998688...), read back through the XML text to within a few units of
// its last place.
void expectStoredAsDoubleOfFloat (double stored, float value)
{
    // The tolerance is relative to the value, with a floor of 1. For 0.42f it is 1e-13, which
    // rejects a stored 0.42: that differs from 0.41999998688 by about 1.3e-8. Narrowing back to
    // float must then give the constant exactly.
    EXPECT_NEAR (stored, (double) value, 1.0e-13 * juce::jmax (1.0, std::abs ((double) value)));
    EXPECT_EQ ((float) stored, value);
}

// gtest prints a parameter through this function, found by argument-dependent lookup, so failures
// name the patch.
void PrintTo (const FactoryPatch& patch, std::ostream* os) { *os << patch.name; }

class FactoryPatchValues : public PresetLibraryTest,
                           public ::testing::WithParamInterface<FactoryPatch>
{
};
} // namespace

TEST_P (FactoryPatchValues, FileHoldsEveryValueAsTheDoubleOfItsFloat)
{
    const auto& patch = GetParam();
    processor.parameters.getParameter ("hold")->setValueNotifyingHost (1.0f);   // factory patches turn it off
    processor.ensureFactoryPresets();

    const auto xml = juce::XmlDocument::parse (presetFile (patch.name));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), patch.name);

    // Checks every entry of the transcribed patch: reel offsets as root attributes, everything
    // else through its PARAM child.
    for (const auto& [key, value] : patch.values)
    {
        SCOPED_TRACE (key);

        if (isReelOffset (key))
        {
            expectStoredAsDoubleOfFloat (xml->getDoubleAttribute (key), value);
            continue;
        }

        expectStoredAsDoubleOfFloat (storedValue (*xml, key), value);
    }
}

TEST_P (FactoryPatchValues, LoadingTheFileSetsEveryParameter)
{
    const auto& patch = GetParam();
    processor.ensureFactoryPresets();

    // The files are built first, so this loads what ensureFactoryPresets wrote, not the table
    // directly.
    ASSERT_TRUE (processor.loadPresetFile (presetFile (patch.name)));
    EXPECT_EQ (processor.getCurrentPresetName(), patch.name);

    for (const auto& [key, value] : patch.values)
    {
        SCOPED_TRACE (key);

        if (isReelOffset (key))
            EXPECT_EQ ((float) (double) processor.parameters.state.getProperty (key), value);
        else
            EXPECT_NEAR (parameter (key), value, std::abs (value) * 1.0e-5f);
    }
}

// The tests are named Patch1 to Patch6 from the index, so the generated test names stay free of
// the spaces and dashes in the patch names.
INSTANTIATE_TEST_SUITE_P (SixPatches, FactoryPatchValues, ::testing::ValuesIn (factoryPatches),
                          [] (const auto& testInfo) { return "Patch" + std::to_string (testInfo.index + 1); });

TEST_F (PresetLibraryTest, FactoryPatchesCarryTheLivePanelPropertiesButNotTheLiveValues)
{
    auto& state = processor.parameters.state;
    // Two panel properties that the factory table does not set; the files must carry these live
    // values.
    state.setProperty (StateKeys::showHelperMessages, false, nullptr);
    state.setProperty (StateKeys::headCenterOffset, 12.5, nullptr);
    // The factory table sets leftReelOffset itself, so the file must hold -18, not this 60.
    state.setProperty (StateKeys::leftReelOffset, 60.0, nullptr);
    ProcessorTestUtils::setParameter (processor, "delay", 90.0f);
    ProcessorTestUtils::setParameter (processor, "delaySync", 9.0f);
    ProcessorTestUtils::setParameter (processor, "driveQuality", 1.0f);

    processor.ensureFactoryPresets();

    const auto xml = juce::XmlDocument::parse (presetFile ("01 - Silver Slap"));
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->getBoolAttribute (StateKeys::showHelperMessages, true));
    EXPECT_EQ (xml->getDoubleAttribute (StateKeys::headCenterOffset), 12.5);
    EXPECT_EQ (xml->getDoubleAttribute (StateKeys::leftReelOffset), -18.0);
    EXPECT_EQ ((float) storedValue (*xml, "delay"), 0.135f);
    // storedValue returns 0 only if the PARAM is present with 0, since a missing one would give
    // NaN. The live 9 does not leak into the file.
    EXPECT_EQ (storedValue (*xml, "delaySync"), 0.0) << "factory patches play \"Free\"";
    EXPECT_EQ (storedValue (*xml, "driveQuality"), 0.0) << "factory patches play \"Standard\"";

    // Building the patches leaves the live state as it was.
    EXPECT_EQ ((double) state.getProperty (StateKeys::leftReelOffset), 60.0);
    // Building the patches never wrote a name into the live tree.
    EXPECT_FALSE (state.hasProperty (StateKeys::presetName));
    EXPECT_NEAR (parameter ("delay"), 90.0f, 1.0e-3f);
}

TEST_F (PresetLibraryTest, ExistingFilesAreKeptAndDeletedFactoryPatchesReturn)
{
    processor.ensureFactoryPresets();

    // The edited file stands in for a user's change to a factory patch.
    const auto edited = patchXml ("PARAMETERS", "mine", 1.5f);
    writeText (presetFile ("03 - Wire Cathedral"), edited);
    const auto originalDrift = presetFile ("05 - Polar Drift").loadFileAsString();
    ASSERT_TRUE (presetFile ("05 - Polar Drift").deleteFile());

    // The second run keeps the edited file and writes the deleted one again, byte for byte as
    // before, from the same table.
    processor.ensureFactoryPresets();

    EXPECT_EQ (presetFile ("03 - Wire Cathedral").loadFileAsString(), edited);
    EXPECT_EQ (presetFile ("05 - Polar Drift").loadFileAsString(), originalDrift);
    EXPECT_EQ (presetNames (processor.getPresetFiles()), factoryNameList());
}

TEST_F (PresetLibraryTest, FolderThatCannotBeCreatedMeansNoPatchesAndNoSaves)
{
    // "Library" is a plain file, so nothing can be created beneath it.
    writeText (home.path().getChildFile ("Library"), "not a folder");

    processor.ensureFactoryPresets();
    EXPECT_TRUE (processor.getPresetFiles().isEmpty());

    // The folder cannot be created, so the save fails, and the name stays unsaved rather than
    // taking "Anything".
    EXPECT_EQ (processor.savePresetNamed ("Anything"), SaveResult::saveFailed);
    EXPECT_EQ (processor.getCurrentPresetName(), StateKeys::unsavedPresetName);
    // The plain file in the way is neither replaced nor changed.
    EXPECT_EQ (home.path().getChildFile ("Library").loadFileAsString(), "not a folder");
}

// ---------------------------------------------------------------------------
// Legacy folder

TEST_F (PresetLibraryTest, LegacyPatchesAreCopiedAndStandInForFactoryPatchesOfTheirName)
{
    // A patch under its own name; it is copied in and listed after the six factory patches, since
    // "O" sorts after the digits.
    const auto userPatch = patchXml ("PARAMETERS", "Old Favourite", 3.0f);
    // A legacy file with a factory name; its copy takes the place of the factory version.
    const auto legacySlap = patchXml ("PARAMETERS", "01 - Silver Slap", 2.0f);
    writeText (legacyFolder().getChildFile ("Old Favourite.lwtp"), userPatch);
    writeText (legacyFolder().getChildFile ("01 - Silver Slap.lwtp"), legacySlap);
    writeText (legacyFolder().getChildFile ("readme.txt"), "not a patch");
    // A folder whose name ends in the patch extension; neither it nor readme.txt may be copied.
    writeText (legacyFolder().getChildFile ("Box.lwtp").getChildFile ("Inner.lwtp"), "in a folder");

    processor.ensureFactoryPresets();

    auto expected = factoryNameList();
    expected.push_back ("Old Favourite");
    EXPECT_EQ (presetNames (processor.getPresetFiles()), expected);
    EXPECT_EQ (presetFile ("Old Favourite").loadFileAsString(), userPatch);
    EXPECT_EQ (presetFile ("01 - Silver Slap").loadFileAsString(), legacySlap);
    EXPECT_FALSE (presetFolder().getChildFile ("readme.txt").exists());
    EXPECT_FALSE (presetFolder().getChildFile ("Box.lwtp").exists());

    // The legacy folder is left exactly as it was.
    EXPECT_EQ (allFilesBelow (legacyFolder()),
               (Names { "01 - Silver Slap.lwtp", "Box.lwtp/Inner.lwtp", "Old Favourite.lwtp", "readme.txt" }));
    EXPECT_EQ (legacyFolder().getChildFile ("01 - Silver Slap.lwtp").loadFileAsString(), legacySlap);
}

TEST_F (PresetLibraryTest, PatchAlreadyInTheFolderWinsOverItsLegacyNamesake)
{
    const auto ownSlap = patchXml ("PARAMETERS", "own", 0.5f);
    // A file already in the new folder under a factory name, which the legacy copy must not
    // replace.
    writeText (presetFile ("01 - Silver Slap"), ownSlap);
    writeText (legacyFolder().getChildFile ("01 - Silver Slap.lwtp"), patchXml ("PARAMETERS", "legacy", 2.0f));
    writeText (legacyFolder().getChildFile ("Old Favourite.lwtp"), patchXml ("PARAMETERS", "old", 3.0f));
    ASSERT_TRUE (presetFile ("Old Favourite").createDirectory().wasOk());   // an empty folder gives way

    processor.ensureFactoryPresets();

    // The file that was already there is kept as it was.
    EXPECT_EQ (presetFile ("01 - Silver Slap").loadFileAsString(), ownSlap);
    EXPECT_TRUE (presetFile ("Old Favourite").existsAsFile());
    // The six factory patches plus Old Favourite, which took the place of the empty folder.
    EXPECT_EQ (presetNames (processor.getPresetFiles()).size(), 7u);
}

// ---------------------------------------------------------------------------
// Loading

TEST_F (PresetLibraryTest, LoadingTakesThePatchNameFromTheFileName)
{
    // The file is named Alpha but stores the name Beta.
    writeText (presetFile ("Alpha"), patchXml ("PARAMETERS", "Beta", 2.5f));
    // Live values away from the defaults, so the checks below show the load resetting them.
    ProcessorTestUtils::setParameter (processor, "mix", 0.9f);
    ProcessorTestUtils::setParameter (processor, "delaySync", 9.0f);
    ProcessorTestUtils::setParameter (processor, "driveQuality", 1.0f);

    ASSERT_TRUE (processor.loadPresetFile (presetFile ("Alpha")));

    EXPECT_EQ (processor.getCurrentPresetName(), "Alpha");
    EXPECT_NEAR (parameter ("delay"), 2.5f, 1.0e-5f);
    EXPECT_NEAR (parameter ("mix"), 0.5f, 1.0e-6f) << "a parameter missing from the file returns to its default";
    EXPECT_EQ (parameter ("delaySync"), 0.0f) << "a patch from before the tape sync plays \"Free\"";
    EXPECT_EQ (parameter ("driveQuality"), 0.0f) << "a patch from before the drive quality plays \"Standard\"";
}

TEST_F (PresetLibraryTest, RootTagIsMatchedWithoutRegardToCase)
{
    // Same patch text with the root tag in lower case.
    writeText (presetFile ("Lower"), patchXml ("parameters", "x", 1.25f));

    ASSERT_TRUE (processor.loadPresetFile (presetFile ("Lower")));
    EXPECT_EQ (processor.getCurrentPresetName(), "Lower");
    EXPECT_NEAR (parameter ("delay"), 1.25f, 1.0e-5f);
}

TEST_F (PresetLibraryTest, FilesThatAreNotPatchesLeaveTheStateAlone)
{
    // Each case has a label, a file name, text to write (null for nothing) and the message prefix
    // expected before the file's full path.
    struct Case { const char* what; const char* fileName; const char* text; const char* reason; };
    const Case cases[] = {
        { "empty file",       "Empty.lwtp",   "",        "not a readable patch: " },
        { "plain text",       "Text.lwtp",    "delay=3", "not a readable patch: " },
        { "broken XML",       "Broken.lwtp",  "<PARAMETERS><PARAM id=\"delay\" value=\"3\"></PARAMETERS>", "not a readable patch: " },
        { "foreign document", "Foreign.lwtp", "<SETTINGS><PARAM id=\"delay\" value=\"3\"/></SETTINGS>", "not a readable patch: " },
        { "missing file",     "Missing.lwtp", nullptr,   "patch not found: " },
        { "folder",           "Folder.lwtp",  nullptr,   "patch is not a regular file: " },
    };

    // A known state to compare against after every failed load.
    processor.parameters.state.setProperty (StateKeys::presetName, "Current", nullptr);
    ProcessorTestUtils::setParameter (processor, "delay", 7.0f);
    // Made before the loop so the folder case finds a directory; the missing case writes nothing
    // and so stays absent.
    presetFolder().getChildFile ("Folder.lwtp").createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = presetFolder().getChildFile (c.fileName);

        if (c.text != nullptr)
            writeText (file, c.text);

        const auto result = processor.loadPresetFile (file);
        EXPECT_FALSE (result);
        // The message is the reason followed by the full path. For example, the empty case gives
        // "not a readable patch: " and then the path of Empty.lwtp.
        EXPECT_EQ (result.getErrorMessage(), c.reason + file.getFullPathName());
        // Every case runs on the same processor, so the state set before the loop must survive
        // each failed load in turn.
        EXPECT_EQ (processor.getCurrentPresetName(), "Current");
        EXPECT_NEAR (parameter ("delay"), 7.0f, 1.0e-4f);
    }
}

TEST_F (PresetLibraryTest, LoadingNeverOpensFilesNamedInsideThePatch)
{
    // A shared patch could name any file on the system in its DTD; only the
    // patch's own text is ever read.
    writeText (presetFolder().getChildFile ("private.dtd"), "<!ENTITY secret \"stolen\">");
    // The internal subset pulls in the file above as a parameter entity, and the root then uses an
    // entity it would define.
    writeText (presetFile ("Shared"),
               "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE PARAMETERS [<!ENTITY % ext SYSTEM \"private.dtd\"> %ext;]>\n"
               "<PARAMETERS note=\"&secret;\"><PARAM id=\"delay\" value=\"2\"/></PARAMETERS>\n");

    // The result is not checked: refusing the file and loading it without the entity are both
    // accepted.
    processor.loadPresetFile (presetFile ("Shared"));

    EXPECT_FALSE (processor.parameters.state.getProperty ("note").toString().contains ("stolen"));
}

// ---------------------------------------------------------------------------
// Saving

namespace
{
struct NamingCase
{
    // The name as typed into the save field.
    const char* typed;
    SaveResult expected;
    // Null when the save must report a missing name.
    const char* savedName;   // patch and file name on success
};

// Quotes the typed text, so leading and trailing spaces show in test output.
void PrintTo (const NamingCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// Spaces and tabs are trimmed, and text after the last dot is dropped as an extension:
// "Tape.Echo.v2" becomes "Tape.Echo" and "Dub." becomes "Dub". Characters such as / : * ? are
// removed, so "a/b:c*d?" becomes "abcd". A name left empty is a missing name.
const NamingCase namingCases[] = {
    { "  Night Bus \t", SaveResult::success,     "Night Bus" },
    { "Tape.Echo.v2",   SaveResult::success,     "Tape.Echo" },
    { "Dub.",           SaveResult::success,     "Dub" },
    { "a/b:c*d?",       SaveResult::success,     "abcd" },
    { "~ambient~",      SaveResult::success,     "~ambient~" },   // not the home folder
    { "~root",          SaveResult::success,     "~root" },       // not another user's home
    { "\"#@,;:<>*^|?\\/", SaveResult::missingName, nullptr },
    { "",               SaveResult::missingName, nullptr },
    { "   ",            SaveResult::missingName, nullptr },
    { "..",             SaveResult::missingName, nullptr },       // the parent folder
    { " . ",            SaveResult::missingName, nullptr },       // the patch folder itself
    { "/..",            SaveResult::missingName, nullptr },
    { ".hidden",        SaveResult::missingName, nullptr },       // nothing before the last dot
};

class SaveNaming : public PresetLibraryTest,
                   public ::testing::WithParamInterface<NamingCase>
{
};
} // namespace

TEST_P (SaveNaming, WritesADirectChildOfThePatchFolderOrReportsAMissingName)
{
    const auto& c = GetParam();

    EXPECT_EQ (processor.savePresetNamed (c.typed), c.expected);

    if (c.expected == SaveResult::success)
    {
        const auto file = presetFile (c.savedName);
        // Exactly one file under the whole temporary home: the patch itself, directly in the patch
        // folder, with no temporary files left behind.
        EXPECT_EQ (allFilesBelow (home.path()), Names { file.getRelativePathFrom (home.path()).toStdString() });
        EXPECT_EQ (processor.getCurrentPresetName(), c.savedName);
        // Read back through PresetFiles::read, the saved tree carries the cleaned name, not the
        // typed one.
        EXPECT_EQ (PresetFiles::read (file).state.getProperty (StateKeys::presetName).toString(), c.savedName);
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute (StateKeys::presetName), c.savedName);
    }
    else
    {
        // A refused name leaves nothing at all, not even the patch folder's contents.
        EXPECT_TRUE (allFilesBelow (home.path()).empty());
        // A file with the patch extension next to the temporary home must not appear either, so
        // nothing was written above it.
        EXPECT_FALSE (home.path().withFileExtension (".lwtp").exists());
        // The name stays unsaved after a refusal.
        EXPECT_EQ (processor.getCurrentPresetName(), StateKeys::unsavedPresetName);
    }
}

INSTANTIATE_TEST_SUITE_P (TypedNames, SaveNaming, ::testing::ValuesIn (namingCases));

TEST_F (PresetLibraryTest, SavedFileIsTheTreeAsIndentedXmlAndLoadsBack)
{
    ProcessorTestUtils::setParameter (processor, "delay", 0.75f);
    ProcessorTestUtils::setParameter (processor, "lfoTarget", 2.0f);
    ProcessorTestUtils::setParameter (processor, "delaySync", 10.0f);   // "1/4 D"
    auto& state = processor.parameters.state;
    // Three root properties with values other than their defaults, to be carried through the file.
    state.setProperty (StateKeys::leftReelOffset, -31.5, nullptr);
    state.setProperty (StateKeys::headCenterOffset, 8.0, nullptr);
    state.setProperty (StateKeys::showHelperMessages, false, nullptr);

    ASSERT_EQ (processor.savePresetNamed ("Round Trip"), SaveResult::success);

    auto expectedTree = processor.parameters.copyState();
    // The file must be byte for byte the XML text of a copy of the tree, the indented form the
    // factory files use.
    EXPECT_EQ (presetFile ("Round Trip").loadFileAsString(), expectedTree.createXml()->toString());

    // Every saved value is changed before loading, so each check below can only pass if the value
    // comes from the file.
    ProcessorTestUtils::setParameter (processor, "delay", 9.0f);
    ProcessorTestUtils::setParameter (processor, "lfoTarget", 0.0f);
    ProcessorTestUtils::setParameter (processor, "delaySync", 0.0f);
    state.setProperty (StateKeys::leftReelOffset, 0.0, nullptr);
    ASSERT_TRUE (processor.loadPresetFile (presetFile ("Round Trip")));

    EXPECT_NEAR (parameter ("delay"), 0.75f, 1.0e-5f);
    EXPECT_EQ (parameter ("lfoTarget"), 2.0f);
    EXPECT_EQ (parameter ("delaySync"), 10.0f);
    const auto& loaded = processor.parameters.state;
    EXPECT_EQ ((double) loaded.getProperty (StateKeys::leftReelOffset), -31.5);
    EXPECT_EQ ((double) loaded.getProperty (StateKeys::headCenterOffset), 8.0);
    EXPECT_FALSE ((bool) loaded.getProperty (StateKeys::showHelperMessages));
    EXPECT_EQ (processor.getCurrentPresetName(), "Round Trip");
}

TEST_F (PresetLibraryTest, SavingUnderAFactoryNameOverwritesItForGood)
{
    processor.ensureFactoryPresets();
    ProcessorTestUtils::setParameter (processor, "delay", 1.0f);

    // Saving under a factory name writes that factory file.
    ASSERT_EQ (processor.savePresetNamed ("01 - Silver Slap"), SaveResult::success);
    // The factory file now exists, so it is not written again and the saved version stays.
    processor.ensureFactoryPresets();

    const auto xml = juce::XmlDocument::parse (presetFile ("01 - Silver Slap"));
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (storedValue (*xml, "delay"), 1.0, 1.0e-6);
    EXPECT_EQ (presetNames (processor.getPresetFiles()), factoryNameList());
}

TEST_F (PresetLibraryTest, SavingOverAFolderOfThatNameFailsAndKeepsTheFolder)
{
    // A folder named Busy.lwtp, holding a file, sits where the patch would go.
    writeText (presetFile ("Busy").getChildFile ("keep.txt"), "precious");

    EXPECT_EQ (processor.savePresetNamed ("Busy"), SaveResult::saveFailed);

    EXPECT_EQ (presetFile ("Busy").getChildFile ("keep.txt").loadFileAsString(), "precious");
    // The save left no temporary file beside the folder.
    EXPECT_EQ (allFilesBelow (presetFolder()), Names { "Busy.lwtp/keep.txt" });
    EXPECT_EQ (processor.getCurrentPresetName(), StateKeys::unsavedPresetName);
}

// ---------------------------------------------------------------------------
// Interrupted writes: a file-size limit makes every write stop short, as a
// full disk does, and applies to root as well.

TEST_F (PresetLibraryTest, FailedOverwriteKeepsThePreviousFileWholeAndThePatchName)
{
    processor.ensureFactoryPresets();
    processor.parameters.state.setProperty (StateKeys::presetName, "Before", nullptr);
    const auto before = presetFile ("03 - Wire Cathedral").loadFileAsString();
    // More than 600 characters, so the 512-byte limit below is certain to cut the write short.
    ASSERT_GT (before.length(), 600);

    ProcessorTestUtils::setParameter (processor, "delay", 1.0f);
    // Declared outside the braces so that the limit object is gone before the checks and the later
    // save run.
    auto result = SaveResult::success;
    {
        FileSizeLimit limit (512);
        result = processor.savePresetNamed ("03 - Wire Cathedral");
    }

    EXPECT_EQ (result, SaveResult::saveFailed);
    EXPECT_EQ (presetFile ("03 - Wire Cathedral").loadFileAsString(), before);
    // The live name set before the save is kept when the save fails.
    EXPECT_EQ (processor.getCurrentPresetName(), "Before");

    EXPECT_EQ (allFilesBelow (presetFolder()), factoryFileNames()) << "the partial temporary file is removed";

    // With the limit gone, the same save succeeds and writes the new delay, so the file's text
    // changes.
    EXPECT_EQ (processor.savePresetNamed ("03 - Wire Cathedral"), SaveResult::success);
    EXPECT_NE (presetFile ("03 - Wire Cathedral").loadFileAsString(), before);
}

TEST_F (PresetLibraryTest, InterruptedFactoryWritesAndLegacyCopiesLeaveNoTruncatedPatches)
{
    // A truncated file would stand in for its patch for good, so an
    // interrupted write must leave nothing behind and be retried next time.
    juce::String bigLegacy = patchXml ("PARAMETERS", "Big", 1.0f);
    // 200 copies of "padding " add 1,600 characters, well past the 512-byte limit.
    bigLegacy << "<!-- " << juce::String::repeatedString ("padding ", 200) << "-->\n";
    writeText (legacyFolder().getChildFile ("Big.lwtp"), bigLegacy);
    // An empty folder, so every file in it is one written by the run below.
    ASSERT_TRUE (presetFolder().createDirectory().wasOk());

    {
        FileSizeLimit limit (512);
        processor.ensureFactoryPresets();
    }

    // No factory patch and no copy survived the limit, not even as a fragment.
    EXPECT_TRUE (allFilesBelow (presetFolder()).empty());

    // The retry without a limit writes everything, and the legacy patch arrives whole.
    processor.ensureFactoryPresets();

    auto expected = factoryNameList();
    expected.push_back ("Big");
    EXPECT_EQ (presetNames (processor.getPresetFiles()), expected);
    EXPECT_EQ (presetFile ("Big").loadFileAsString(), bigLegacy);
}

// ---------------------------------------------------------------------------
// Durability and hostile files

TEST_F (PresetLibraryTest, ReplacingAPatchFlushesTheDataBeforeTheRenameAndTheFolderAfterIt)
{
    // The first save makes the file, so the recorded save below replaces an existing one.
    ASSERT_EQ (processor.savePresetNamed ("Durable"), SaveResult::success);

    // Created after the first save, so only the second save's calls are recorded.
    FileSyncRecorder recorder;
    ASSERT_EQ (processor.savePresetNamed ("Durable"), SaveResult::success);
    EXPECT_TRUE (recorder.replacedDurably (presetFile ("Durable").getFullPathName().toStdString(),
                                           presetFolder().getFullPathName().toStdString()));
}

TEST_F (PresetLibraryTest, SpecialAndOversizedFilesAreNeverRead)
{
    // A regression would read /dev/zero until memory runs out: with a cap on
    // the address space the test fails instead of the machine.
    const AddressSpaceLimit limit (512LL * 1024 * 1024);

    ASSERT_TRUE (presetFolder().createDirectory().wasOk());
    ASSERT_TRUE (legacyFolder().createDirectory().wasOk());

    // Opening a FIFO for reading waits until a writer opens it.
    const auto fifo = presetFile ("Pipe");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // A link to /dev/zero, which yields zero bytes without end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (presetFile ("Endless"), false));
    // A valid patch followed by a comment of 1 << 20 characters, too large to be read.
    writeText (presetFile ("Huge"), patchXml ("PARAMETERS", "Huge", 1.0f) + "<!--"
                                        + juce::String::repeatedString ("x", 1 << 20) + "-->");

    // The legacy folder gets a FIFO and a /dev/zero link of its own; neither may be copied.
    ASSERT_EQ (mkfifo (legacyFolder().getChildFile ("Tube.lwtp").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (legacyFolder().getChildFile ("Zero.lwtp"), false));

    // Should a read block on a FIFO, a writer that opens and closes it
    // releases the reader after a while, and the test fails rather than hangs.
    std::atomic<bool> finished { false }, hadToRelease { false };
    std::thread watchdog ([&] {
        // Waits up to 100 steps of 100 ms, 10 seconds in all, unless the test finishes first.
        for (int i = 0; i < 100 && ! finished; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

        // Opening a FIFO for writing with O_NONBLOCK fails unless some reader has it open, so
        // hadToRelease becomes true only if something was blocked reading it.
        for (const auto& pipe : { fifo, legacyFolder().getChildFile ("Tube.lwtp") })
            if (! finished)
                if (const int fd = open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    hadToRelease = (close (fd), true);
    });

    ProcessorTestUtils::setParameter (processor, "delay", 0.5f);

    // Each of the three loads must fail.
    for (const auto* name : { "Pipe", "Endless", "Huge" })
        EXPECT_FALSE (processor.loadPresetFile (presetFile (name))) << name;

    processor.ensureFactoryPresets();
    // Set before the join, so the watchdog stops waiting and releases nothing.
    finished = true;
    watchdog.join();

    EXPECT_FALSE (hadToRelease);
    EXPECT_FLOAT_EQ (parameter ("delay"), 0.5f);
    EXPECT_FALSE (presetFile ("Zero").exists());
    EXPECT_FALSE (presetFile ("Tube").exists());
    // 6 + 3 = 9: the three unreadable files are still listed, since listing them does not open
    // them.
    EXPECT_EQ (processor.getPresetFiles().size(), 6 + 3);   // the factory patches and the three files above, still listed
}

TEST_F (PresetLibraryTest, ANaNFromTheHostIsSavedAsTheDefault)
{
    // A NaN given to feedback as if it came from the host.
    processor.parameters.getParameter ("feedback")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ (processor.savePresetNamed ("After NaN"), SaveResult::success);

    const auto xml = juce::parseXML (presetFile ("After NaN"));
    ASSERT_NE (xml, nullptr);
    // The saved value is feedback's default, 0.72f widened to double.
    EXPECT_DOUBLE_EQ (storedValue (*xml, "feedback"), (double) 0.72f);
}
