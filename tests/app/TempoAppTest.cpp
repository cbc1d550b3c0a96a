// The desktop application's own tempo under the real pointer and keyboard:
// Options > "Tempo...", type a tempo, Return; the settings file the
// application writes at quit keeps it. The field has the keyboard as soon as
// the dialog opens: the user types without clicking into it first. On a
// full or read-only disk the application says at quit that the settings
// were not saved.

#include "StandaloneAppFixture.h"
#include "../support/SmallFileSystem.h"

namespace
{
constexpr auto dialogTimeout = 20s;

// The menu lays out its rows from the top: a 2-pixel border, 22-pixel items
// and 10-pixel separators. "Tempo..." is the fifth item, after three
// separators: centred 2 + 4 x 22 + 3 x 10 + 11 pixels down.
constexpr int tempoItemY = 131;

class StandaloneAppTempoTest : public StandaloneAppTest
{
protected:
    // Starts the application on settings with the input muted.
    void start (X11WindowProbe::Window& window)
    {
        AppSettingsFile::Seed seed;
        seed.muteInput = true;
        AppSettingsFile::write (settingsFile(), seed);

        launchApp();
        ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));
    }

    // Options > "Tempo...", `tempo` typed and Return, then a quit by
    // SIGTERM, which must end the application normally.
    void setTempoAndQuit (const X11WindowProbe::Window& window, const std::string& tempo)
    {
        ASSERT_NO_FATAL_FAILURE (chooseOptionsMenuItem (window, tempoItemY));
        ASSERT_TRUE (waitForShownWindow ("Tempo").has_value()) << "no window titled \"Tempo\"";

        // The field opens with the current tempo selected: typing replaces it.
        input().typeText (tempo);
        input().pressKey ("Return");
        EXPECT_TRUE (waitUntil ([&] { return ! screen->findShownWindow ("Tempo").has_value(); }, dialogTimeout, 100ms))
            << "Return did not close the dialog";

        int exitStatus = -1;
        ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
        EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);
    }
};
} // namespace

TEST_F (StandaloneAppTempoTest, ATypedTempoIsKeptInTheSettingsFile)
{
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (start (window));
    ASSERT_NO_FATAL_FAILURE (setTempoAndQuit (window, "97.5"));

    const auto settings = AppSettingsFile::read (settingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getValue ("tempo"), "97.5");
}

// The settings folder on a disk that fills up, or turns read-only, while
// the application runs: the new tempo cannot be saved, the application
// quits normally all the same, says so on stderr, and the settings file is
// as it was.
TEST_F (StandaloneAppTempoTest, SettingsThatCannotBeSavedAreReportedAtQuit)
{
    for (const auto& c : diskRefusals)
    {
        SCOPED_TRACE (c.what);
        SmallFileSystem disk (settingsFile().parent_path(), 256 * 1024);

        if (! disk.mounted())
            GTEST_SKIP() << disk.whyNot();

        X11WindowProbe::Window window;
        ASSERT_NO_FATAL_FAILURE (start (window));

        (disk.*c.bringAbout)();
        const auto before = readWholeFile (settingsFile().string(), 1 << 20);
        ASSERT_NO_FATAL_FAILURE (setTempoAndQuit (window, "97.5"));

        EXPECT_EQ (readWholeFile (settingsFile().string(), 1 << 20), before);
        const auto log = readWholeFile ((folder.path() / "app.log").string());
        EXPECT_NE (log.find ("ombrevane: the settings were not saved (cannot write " + settingsFile().string() + ": " + c.systemReason
                             + "); Ombrevane.settings keeps the settings it had, without the latest changes"),
                   std::string::npos)
            << log;
    }
}
