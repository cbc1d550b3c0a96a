// Every saved audio-file input of the renderer (tests/fuzz/corpus/render-input:
// the seeds, and every file that once harmed the program) through the entry
// point the libFuzzer target uses, with whichever compiler builds the tests.

#include "tests/fuzz/RenderInputEntryPoint.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

TEST (FuzzCorpus, RenderInputFiles)
{
    const auto corpus = juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus/render-input");
    const auto files = corpus.findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_FALSE (files.isEmpty()) << corpus.getFullPathName();

    TemporaryFolder folder ("ombrevane-render-input-corpus");

    for (const auto& file : files)
    {
        juce::MemoryBlock input;
        ASSERT_TRUE (file.loadFileAsData (input)) << file.getFullPathName();

        const auto problem = FuzzEntryPoints::renderInput (juce::File (folder.path().string()),
                                                           static_cast<const uint8_t*> (input.getData()), input.getSize());
        EXPECT_TRUE (problem.isEmpty()) << file.getFileName() << ": " << problem;
    }
}
