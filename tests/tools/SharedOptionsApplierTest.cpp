// Applying --state, --patch and --set to a processor: order, checks, errors.

#include "tools/common/SharedOptionsApplier.h"
#include "../support/TemporaryHome.h"

#include "tests/support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using ProcessorTestUtils::parameterValue;
using ProcessorTestUtils::setParameter;

class SharedOptionsApplierTest : public ::testing::Test
{
protected:
    // Saves the processor's current state with getStateInformation and writes those bytes
    // unchanged to saved.state under the temporary home, replacing any earlier file, so every call
    // returns the same path.
    juce::File writeStateOf (LoopwrightAudioProcessor& source)
    {
        juce::MemoryBlock blob;
        source.getStateInformation (blob);
        const auto file = home.path().getChildFile ("saved.state");
        file.replaceWithData (blob.getData(), blob.getSize());
        return file;
    }

    // Writes text to a named file under the temporary home, replacing what was there; empty
    // content gives an empty file, which the empty.state case uses.
    juce::File writeFile (const juce::String& name, const juce::String& content)
    {
        const auto file = home.path().getChildFile (name);
        file.replaceWithText (content);
        return file;
    }

    // A saved input of the fuzzing corpus (tests/fuzz/corpus).
    static juce::File corpusFile (const char* path)
    {
        // The path is rooted at OMBREVANE_SOURCE_DIR rather than the working directory, so the
        // corpus is found wherever the test runs.
        return juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus").getChildFile (path);
    }

    // Declared before processor, so it is constructed first and destroyed last; the processor's
    // patch folder lies inside it, as the patch-folder test checks.
    TemporaryHome home;
    LoopwrightAudioProcessor processor;
};
} // namespace

TEST_F (SharedOptionsApplierTest, SettingsUseEachParameterInItsOwnUnits)
{
    // Values are in each parameter's own units and cover ranged values, the hold switch, and the
    // lfoTarget and reverbRange choice indices.
    const struct { const char* id; double value; } settings[] = {
        { "delay", 0.5 }, { "tone", 2500.0 }, { "tapeSpeed", 15.0 }, { "reverbLevel", -12.0 },
        { "hold", 1.0 }, { "lfoEnabled", 0.0 }, { "lfoTarget", 2.0 }, { "reverbRange", 0.0 },
    };

    for (const auto& s : settings)
    {
        const auto result = SharedOptionsApplier::applySetting (processor, { s.id, s.value });
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        // The tolerance scales with the value: tone 2500 may be off by 0.025, while the zero
        // values must come back exactly, since their tolerance is 0.
        EXPECT_NEAR (parameterValue (processor, s.id), s.value, std::abs (s.value) * 1.0e-5) << s.id;
    }
}

TEST_F (SharedOptionsApplierTest, RefusesUnknownIdsAndValuesOutsideTheParameter)
{
    // Each case must fail with a message containing the expected text; delay 0.0 lies just below
    // its lowest value, 0.01, and lfoTarget -1 checks only the start of the choice message.
    const struct { const char* id; double value; const char* expected; } cases[] = {
        { "delayTime", 1.0, "unknown parameter ID" },
        { "mix", 1.5, "out of range 0 to 1" },
        { "delay", 0.0, "out of range 0.01 to 120" },
        { "reverbLevel", 7.0, "out of range -24 to 6" },
        { "hold", 0.5, "a switch takes 0 or 1" },
        { "lfoTarget", 1.5, "a choice takes an index from 0 to 2" },
        { "reverbRange", 2.0, "a choice takes an index from 0 to 1" },
        { "lfoTarget", -1.0, "a choice takes an index" },
    };

    for (const auto& c : cases)
    {
        // delayTime names no parameter, so there is no value to read; 0 is kept and the
        // unchanged-value check below skips it.
        const auto before = processor.parameters.getParameter (c.id) != nullptr ? parameterValue (processor, c.id) : 0.0f;
        const auto result = SharedOptionsApplier::applySetting (processor, { c.id, c.value });

        ASSERT_TRUE (result.failed()) << c.id;
        EXPECT_TRUE (result.getErrorMessage().contains (c.expected)) << result.getErrorMessage();

        if (processor.parameters.getParameter (c.id) != nullptr)
        {
            // A refused setting must leave the parameter exactly as it was, not clamped into the
            // range.
            EXPECT_EQ (parameterValue (processor, c.id), before) << c.id;
        }
    }
}

TEST_F (SharedOptionsApplierTest, StateThenSettingsInThatOrder)
{
    LoopwrightAudioProcessor source;
    setParameter (source, "mix", 0.1f);
    setParameter (source, "feedback", 0.3f);
    const auto stateFile = writeStateOf (source);

    SharedToolOptions options;
    options.stateFile = stateFile.getFullPathName();
    // The setting changes mix, which the state also holds, so the result shows which of the two
    // was applied last.
    options.settings = { { "mix", 0.9 } };

    const auto result = SharedOptionsApplier::apply (processor, options);

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_NEAR (parameterValue (processor, "mix"), 0.9f, 1.0e-6f);       // the setting wins over the state
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1.0e-6f);  // the state took effect
}

TEST_F (SharedOptionsApplierTest, BadStateFilesAreReportedAndChangeNothing)
{
    // A real state blob cut down to its first 6 bytes, so it begins as a saved state does but
    // cannot be read in full.
    juce::MemoryBlock truncatedBlob;
    processor.getStateInformation (truncatedBlob);
    truncatedBlob.setSize (6);

    const auto empty = writeFile ("empty.state", {});
    const auto text = writeFile ("text.state", "not a state");
    const auto truncated = home.path().getChildFile ("truncated.state");
    truncated.replaceWithData (truncatedBlob.getData(), truncatedBlob.getSize());
    const auto fifo = home.path().getChildFile ("pipe.state");
    // A FIFO with no writer: opening it for reading would block, and it must be reported as not a
    // regular file.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // One byte over the limit: (1 << 20) + 1 = 1,048,577 bytes against the 1,048,576 bytes of 1
    // MiB.
    const auto huge = writeFile ("huge.state", juce::String::repeatedString ("x", (1 << 20) + 1));
    const auto overRead = corpusFile ("state-blob/reproducer-state-xml-oob.bin");

    // The cases move from checks on the path and its kind (missing, a folder, a device, a FIFO) to
    // checks on size, and then on content.
    const struct { juce::File file; const char* expected; } cases[] = {
        { home.path().getChildFile ("missing.state"), "state file not found" },
        { home.path(), "state file is not a regular file" },
        { juce::File ("/dev/zero"), "state file is not a regular file" },
        { fifo, "state file is not a regular file" },
        { huge, "state file is larger than a saved document can be (1 MiB)" },
        { empty, "not a saved state" },
        { text, "not a saved state" },
        { truncated, "not a saved state" },
        { overRead, "not a saved state" },
    };

    // A known value other than the default; every refused file must leave mix at 0.33.
    setParameter (processor, "mix", 0.33f);

    for (const auto& c : cases)
    {
        const auto result = SharedOptionsApplier::loadStateFile (processor, c.file);
        ASSERT_TRUE (result.failed()) << c.file.getFullPathName();
        EXPECT_TRUE (result.getErrorMessage().contains (c.expected)) << result.getErrorMessage();
        EXPECT_NEAR (parameterValue (processor, "mix"), 0.33f, 1.0e-6f);
    }
}

TEST_F (SharedOptionsApplierTest, PatchArgumentsAreFilesOrNamesInThePatchFolder)
{
    const auto existing = writeFile ("plain-name", "x");

    // A full path contains a slash, so it is taken as a file as it stands.
    EXPECT_EQ (SharedOptionsApplier::resolvePatchFile (processor, existing.getFullPathName()), existing);
    // A relative path is taken against the working directory even though no such file exists.
    EXPECT_EQ (SharedOptionsApplier::resolvePatchFile (processor, "some/where.lwtp"),
               juce::File::getCurrentWorkingDirectory().getChildFile ("some/where.lwtp"));
    // No slash, no extension and no such file, so this is a patch name, and the result is that
    // name plus .lwtp in the patch folder.
    EXPECT_EQ (SharedOptionsApplier::resolvePatchFile (processor, "06 - Infinite Orchard"),
               processor.getPresetDirectory().getChildFile ("06 - Infinite Orchard.lwtp"));
    EXPECT_TRUE (processor.getPresetDirectory().isAChildOf (home.path()));

    // Names are looked up among the listed patches, never resolved as paths,
    // so a name starting with "~" stays in the patch folder.
    ASSERT_EQ (processor.savePresetNamed ("~ambient~"), LoopwrightAudioProcessor::PresetSaveResult::success);
    EXPECT_EQ (SharedOptionsApplier::resolvePatchFile (processor, "~ambient~").getFullPathName(),
               processor.getPresetDirectory().getFullPathName() + "/~ambient~.lwtp");
    // No listed patch is called "~", so the lookup gives an empty File, the value loadPatch
    // reports as not found.
    EXPECT_EQ (SharedOptionsApplier::resolvePatchFile (processor, "~"), juce::File());
}

TEST_F (SharedOptionsApplierTest, MissingOrUnreadablePatchesAreReported)
{
    const auto notXml = writeFile ("broken.lwtp", "this is not XML");

    // /dev/zero contains a slash, so it is treated as a path and refused by its kind.
    const auto device = SharedOptionsApplier::loadPatch (processor, "/dev/zero");
    ASSERT_TRUE (device.failed());
    EXPECT_TRUE (device.getErrorMessage().contains ("patch is not a regular file: /dev/zero")) << device.getErrorMessage();

    // The result must match the file name: the hang reproducer must be refused, and the mix-nan
    // one must load.
    for (const auto* reproducer : { "patch-file/reproducer-patch-xml-hang.lwtp", "patch-file/reproducer-patch-mix-nan.lwtp" })
        EXPECT_EQ (SharedOptionsApplier::loadPatch (processor, corpusFile (reproducer).getFullPathName()).failed(),
                   juce::String (reproducer).contains ("hang"))
            << reproducer;

    const auto missing = SharedOptionsApplier::loadPatch (processor, "No Such Patch");
    ASSERT_TRUE (missing.failed());
    EXPECT_TRUE (missing.getErrorMessage().contains ("patch not found: No Such Patch")) << missing.getErrorMessage();

    // broken.lwtp is found by its full path, so this failure comes from reading the file, not from
    // finding it.
    const auto unreadable = SharedOptionsApplier::loadPatch (processor, notXml.getFullPathName());
    ASSERT_TRUE (unreadable.failed());
    EXPECT_TRUE (unreadable.getErrorMessage().contains ("not a readable patch")) << unreadable.getErrorMessage();
}

TEST_F (SharedOptionsApplierTest, TheFirstFailingStepStopsTheRest)
{
    SharedToolOptions options;
    options.patch = "No Such Patch";
    options.settings = { { "mix", 0.9 } };

    EXPECT_TRUE (SharedOptionsApplier::apply (processor, options).failed());
    // The missing patch stops apply before the settings, so mix keeps the 0.5 a fresh processor
    // starts with here.
    EXPECT_NEAR (parameterValue (processor, "mix"), 0.5f, 1.0e-6f);
}

TEST_F (SharedOptionsApplierTest, StateThenPatchThenSettings)
{
    LoopwrightAudioProcessor source;
    setParameter (source, "reverbLevel", -10.0f);
    setParameter (source, "mix", 0.2f);

    SharedToolOptions options;
    options.stateFile = writeStateOf (source).getFullPathName();
    options.patch = "06 - Infinite Orchard";   // by name, from the factory patches
    options.settings = { { "mix", 0.1 } };

    const auto result = SharedOptionsApplier::apply (processor, options);

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_NEAR (parameterValue (processor, "delay"), 28.0f, 1.0e-3f);          // from the patch
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.972f, 1.0e-6f);      // from the patch
    EXPECT_NEAR (parameterValue (processor, "reverbLevel"), -3.0f, 1.0e-5f);    // the patch over the state
    EXPECT_NEAR (parameterValue (processor, "mix"), 0.1f, 1.0e-6f);             // the setting over both
    // Looking the patch up by name wrote the factory patch into the temporary patch folder.
    EXPECT_TRUE (processor.getPresetDirectory().getChildFile ("06 - Infinite Orchard.lwtp").existsAsFile());
}

TEST_F (SharedOptionsApplierTest, PatchFilesAreReadByPath)
{
    setParameter (processor, "tone", 1234.0f);
    ASSERT_EQ (processor.savePresetNamed ("Dark Tape"), LoopwrightAudioProcessor::PresetSaveResult::success);
    const auto saved = processor.getPresetDirectory().getChildFile ("Dark Tape.lwtp");
    // A copy outside the patch folder under another name, so only its path can find it.
    const auto copy = home.path().getChildFile ("elsewhere.lwtp");
    ASSERT_TRUE (saved.copyFileTo (copy));

    // A fresh processor, so a tone of 1234 can come only from the copied patch.
    LoopwrightAudioProcessor fresh;
    const auto result = SharedOptionsApplier::loadPatch (fresh, copy.getFullPathName());

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_NEAR (parameterValue (fresh, "tone"), 1234.0f, 1.0e-2f);
}
