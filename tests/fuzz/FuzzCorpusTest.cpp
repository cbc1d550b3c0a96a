// Every saved fuzzing input (the seeds, and every input that once harmed the
// program) through the same entry points the fuzzers use, with whichever
// compiler builds the tests.

#include "tests/fuzz/FuzzEntryPoints.h"
#include "tests/fuzz/SettingsFileEntryPoint.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
// The corpus lives in the source tree, found through the OMBREVANE_SOURCE_DIR definition, so the
// test reads the checked-in files wherever it builds.
juce::File corpusFolder (const char* name)
{
    return juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus").getChildFile (name);
}

template <typename EntryPoint>
void runCorpus (const char* name, EntryPoint&& entryPoint)
{
    const auto files = corpusFolder (name).findChildFiles (juce::File::findFiles, false, "*");
    // An empty or missing folder fails the test instead of passing with nothing run.
    ASSERT_FALSE (files.isEmpty()) << corpusFolder (name).getFullPathName();

    // One processor serves every file in the folder, so whatever state one input leaves behind is
    // the starting state for the next.
    LoopwrightAudioProcessor processor;
    FuzzEntryPoints::prepare (processor);

    for (const auto& file : files)
    {
        juce::MemoryBlock input;
        ASSERT_TRUE (file.loadFileAsData (input)) << file.getFullPathName();

        const auto problem = entryPoint (processor, static_cast<const uint8_t*> (input.getData()), input.getSize());
        // A non-empty return names the file and what broke, and the loop goes on to the remaining
        // files.
        EXPECT_TRUE (problem.isEmpty()) << file.getFileName() << ": " << problem;
    }
}
} // namespace

TEST (FuzzCorpus, StateBlobs)
{
    runCorpus ("state-blob", FuzzEntryPoints::stateBlob);
}

TEST (FuzzCorpus, SettingsFiles)
{
    runCorpus ("settings-file", FuzzEntryPoints::settingsFile);
}

TEST (FuzzCorpus, PatchFiles)
{
    // Each patch input is written into this temporary folder before it is loaded.
    TemporaryFolder folder ("ombrevane-patch-corpus");

    runCorpus ("patch-file", [&] (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size) {
        return FuzzEntryPoints::patchFile (processor, juce::File (folder.path().string()), data, size);
    });
}

TEST (FuzzCorpus, RenderCommandLines)
{
    runCorpus ("render-options", FuzzEntryPoints::renderOptions);
}
