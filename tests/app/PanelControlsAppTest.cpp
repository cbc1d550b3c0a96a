// The panel's controls under the real pointer: presses reach the controls
// through the X server exactly as a user's mouse does, and what they change
// is read back from the state the application stores at quit.

#include "StandaloneAppFixture.h"

// A click on the HOLD LOOP lamp turns the loop hold on; a second click
// would turn it off again, so exactly one click must arrive.
TEST_F (StandaloneAppTest, ClickOnTheHoldLampTurnsTheLoopHoldOn)
{
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window));

    const juce::Point<float> holdLampCentre { 646.0f, 517.0f };
    input().click (editorPointOnScreen (window, holdLampCentre.x, holdLampCentre.y));

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    const auto settings = AppSettingsFile::read (settingsFile());
    const auto stored = processorRestoredFrom (settings->getValue ("filterState"));
    ASSERT_NE (stored, nullptr) << "no state stored at quit";
    EXPECT_EQ (ProcessorTestUtils::parameterValue (*stored, "hold"), 1.0f);
}

// A value typed into the TAPE SPEED box and confirmed with Return sets the
// tape speed: a click opens the box for editing and the keys arrive through
// the keyboard focus the click gave the window.
TEST_F (StandaloneAppTest, ValueTypedIntoTheTapeSpeedBoxSetsTheTapeSpeed)
{
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window));

    const juce::Point<float> tapeSpeedBoxCentre { 644.0f, 466.0f };
    input().click (editorPointOnScreen (window, tapeSpeedBoxCentre.x, tapeSpeedBoxCentre.y));
    input().pressKey ("End");
    for (int i = 0; i < 12; ++i)
        input().pressKey ("BackSpace");
    input().typeText ("15");
    input().pressKey ("Return");

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    const auto settings = AppSettingsFile::read (settingsFile());
    const auto stored = processorRestoredFrom (settings->getValue ("filterState"));
    ASSERT_NE (stored, nullptr) << "no state stored at quit";
    EXPECT_FLOAT_EQ (ProcessorTestUtils::parameterValue (*stored, "tapeSpeed"), 15.0f);
}
