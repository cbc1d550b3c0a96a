// "Load a saved state..." under the real pointer: the Options menu, the file
// chooser (which starts at the last state file, so the user only presses
// Open), and what comes of the chosen file. A FIFO without a writer, which
// once froze the window for good, and a patch file get a message box and
// change nothing; a saved state is loaded. What happened is read from the
// state the application stores at quit.

#include "StandaloneAppFixture.h"
#include "../appfiles/SettingsFixtures.h"

#include <sys/stat.h>

#include <functional>

namespace
{
constexpr auto dialogTimeout = 20s;
constexpr float storedDamping = 0.83f;
constexpr float savedStateDamping = 0.61f;

// The wrapper's menu lays out its rows from the top: a 2-pixel border,
// 22-pixel items and 10-pixel separators. "Load a saved state..." is the
// third item, after one separator: centred 2 + 22 + 10 + 22 + 11 pixels down.
constexpr int loadStateItemY = 67;

// The chooser's "Open" button sits at its bottom right, 16 pixels in from
// the edge and 10 above the bottom, 26 pixels high; this point lies 24
// pixels inside its right end.
constexpr int openButtonFromRight = 16 + 24, openButtonFromBottom = 10 + 13;

struct LoadCase
{
    const char* name;
    std::function<void (const juce::File&)> create;   // puts the file to load in place
    const char* messageTitle;                         // the box that must appear, or nullptr
    float dampingAfter;
};

void PrintTo (const LoadCase& loadCase, std::ostream* out) { *out << loadCase.name; }

class StandaloneAppLoadStateTest : public StandaloneAppTest,
                                   public ::testing::WithParamInterface<LoadCase>
{
protected:
    juce::File fileToLoad() const { return juce::File ((folder.path() / "home" / "session.state").string()); }

    // Options > "Load a saved state...", then Open in the chooser.
    void loadTheLastStateFile (const X11WindowProbe::Window& window)
    {
        ASSERT_NO_FATAL_FAILURE (chooseOptionsMenuItem (window, loadStateItemY));
        const auto chooser = waitForShownWindow ("Load a saved state");
        ASSERT_TRUE (chooser.has_value()) << "no window titled \"Load a saved state\"";

        input().click ({ chooser->x + chooser->width - openButtonFromRight, chooser->y + chooser->height - openButtonFromBottom });
        EXPECT_TRUE (waitUntil ([&] { return ! screen->findShownWindow ("Load a saved state").has_value(); }, dialogTimeout, 100ms))
            << "the chooser stayed open";
    }
};

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}
} // namespace

TEST_P (StandaloneAppLoadStateTest, TheChosenFileIsLoadedOrTheUserIsToldWhyNot)
{
    const auto& param = GetParam();
    std::filesystem::create_directories (home());
    param.create (fileToLoad());

    AppSettingsFile::Seed seed;
    seed.muteInput = false;
    seed.filterState = SettingsFixtures::stateBlobWithDamping (storedDamping);
    seed.lastStateFile = fileToLoad().getFullPathName();
    AppSettingsFile::write (settingsFile(), seed);

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));
    ASSERT_NO_FATAL_FAILURE (loadTheLastStateFile (window));

    if (param.messageTitle != nullptr)
    {
        EXPECT_TRUE (waitForShownWindow (param.messageTitle).has_value()) << "no message box titled \"" << param.messageTitle << "\"";
    }

    // The window still answers: a quit request is handled on its message thread.
    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    const auto settings = AppSettingsFile::read (settingsFile());
    EXPECT_NEAR (SettingsFixtures::dampingIn (settings->getValue ("filterState")), param.dampingAfter, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (ChosenFiles, StandaloneAppLoadStateTest,
    ::testing::Values (
        LoadCase { "FifoWithoutAWriter",
                   [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); },
                   "Error whilst loading", storedDamping },
        LoadCase { "PatchFile",
                   [] (const juce::File& f) { writeBytes (f, SettingsFixtures::corpusFile ("patch-file/02 - Ghost Capstan.lwtp")); },
                   "Error whilst loading", storedDamping },
        LoadCase { "SavedState",
                   [] (const juce::File& f) { writeBytes (f, SettingsFixtures::stateBlobWithDamping (savedStateDamping)); },
                   nullptr, savedStateDamping }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
