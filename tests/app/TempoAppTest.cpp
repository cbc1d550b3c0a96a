// The desktop application's own tempo under the real pointer and keyboard:
// Options > "Tempo...", type a tempo, Return; the settings file the
// application writes at quit keeps it. The field has the keyboard as soon as
// the dialog opens: the user types without clicking into it first.

#include "StandaloneAppFixture.h"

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
    void openTempoDialog (const X11WindowProbe::Window& window)
    {
        ASSERT_NO_FATAL_FAILURE (chooseOptionsMenuItem (window, tempoItemY));
        ASSERT_TRUE (waitForShownWindow ("Tempo").has_value()) << "no window titled \"Tempo\"";
    }
};
} // namespace

TEST_F (StandaloneAppTempoTest, ATypedTempoIsKeptInTheSettingsFile)
{
    AppSettingsFile::Seed seed;
    seed.muteInput = true;
    AppSettingsFile::write (settingsFile(), seed);

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));
    ASSERT_NO_FATAL_FAILURE (openTempoDialog (window));

    // The field opens with the current tempo selected: typing replaces it.
    input().typeText ("97.5");
    input().pressKey ("Return");
    EXPECT_TRUE (waitUntil ([&] { return ! screen->findShownWindow ("Tempo").has_value(); }, dialogTimeout, 100ms))
        << "Return did not close the dialog";

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    const auto settings = AppSettingsFile::read (settingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getValue ("tempo"), "97.5");
}
