// The Tape Drive Quality setting on the panel: the SATURATION knob's menu
// and the " HQ" mark in its value box, on the tape section that holds them.

#include "tests/editor/TapeSectionTestFixture.h"
#include "tests/editor/HostGestureLog.h"
#include "tools/snapshot/EditorMouse.h"

using DriveQualityMenuTest = TapeSectionTest;

// Each pass toggles HQ on and then off again, so it ends with driveQuality off. That is why the
// second pass can also expect an unticked entry on its first click without resetting the setting.
TEST_F (DriveQualityMenuTest, MenuOnTheDialOrTheValueBoxSwitchesHQOnAndOffInOneGestureEach)
{
    using Click = void (DriveQualityMenuTest::*) (KnobSlider&);
    // Pointers to the fixture's own click helpers, so one loop body can run both through
    // (this->*click).
    const std::pair<const char*, Click> places[] = {
        { "dial", &DriveQualityMenuTest::rightClickDial },
        { "value box", &DriveQualityMenuTest::rightClickValueBox },
    };

    for (const auto& [place, click] : places)
    {
        SCOPED_TRACE (place);
        setParameter ("drive", 0.2f);
        // The log is made after the drive is set, so the expectations below count only what the
        // right-clicks and the menu actions send to the host.
        HostGestureLog host (processor);

        for (const bool turnsOn : { true, false })
        {
            // Clearing first means a menu caught on an earlier pass cannot satisfy the checks if
            // this click opens none.
            shownMenu = {};
            (this->*click) (saturation());

            const auto entry = shownEntry ("HQ");
            ASSERT_TRUE (entry.has_value());
            EXPECT_EQ (shownMenu.getNumItems(), 1);
            // The tick shows the current state: before the turn that switches HQ on, the entry is
            // unticked, and before the turn that switches it off, it is ticked.
            EXPECT_EQ (entry->isTicked, ! turnsOn);
            EXPECT_TRUE (entry->isEnabled);

            // Running the entry's action stands in for the user choosing it. The setting then
            // reads 1 when it was turned on and 0 when it was turned off.
            entry->action();
            EXPECT_EQ (rawValue ("driveQuality"), turnsOn ? 1.0f : 0.0f);
        }

        // Only the setting moved: the right-click neither turned the knob nor
        // opened a gesture on it.
        EXPECT_EQ (host.gestures.joinIntoString (", "),
                   "begin driveQuality, end driveQuality, begin driveQuality, end driveQuality");
        // Only driveQuality reaches the host: the drive value set before the log was made is not
        // sent again.
        EXPECT_EQ (host.parametersSent.joinIntoString (", "), "driveQuality");
        EXPECT_FLOAT_EQ (rawValue ("drive"), 0.2f);
    }
}

// REGEN, at index 1 of the tape section, offers no menu entries, so neither kind of right-click on
// it may show a menu.
TEST_F (DriveQualityMenuTest, KnobsWithoutEntriesOpenNoMenuAndTheDialStillTurns)
{
    auto& regen = section->getKnob (1).slider;
    catchMenu (regen);
    rightClickDial (regen);
    rightClickValueBox (regen);
    EXPECT_EQ (shownMenu.getNumItems(), 0);

    setParameter ("drive", 0.2f);
    EditorMouse mouse (saturation());
    // The drag is 30 px upwards (negative y), which raises the value of a rotary knob that drags
    // vertically.
    mouse.drag (saturation().getLocalBounds().getCentre().toFloat(), 0.0f, -30.0f);
    EXPECT_GT (rawValue ("drive"), 0.2f) << "a left drag turns the knob as before";
    EXPECT_EQ (shownMenu.getNumItems(), 0);
}

TEST_F (DriveQualityMenuTest, ValueBoxMarksHQAfterTheParameterText)
{
    auto& box = valueBox (saturation());
    setParameter ("drive", 0.2f);
    const auto standardText = parameter ("drive").getCurrentValueAsText();
    EXPECT_EQ (box.getText(), standardText);

    // The mark follows the parameter itself, so a value set from outside the menu shows it as
    // well.
    setParameter ("driveQuality", 1.0f);   // from the host or a patch, not only the menu
    EXPECT_EQ (box.getText(), standardText + " HQ");

    // With HQ on, a new drive value gets the mark after its own new text, not after the old text.
    setParameter ("drive", 0.5f);
    EXPECT_EQ (box.getText(), parameter ("drive").getCurrentValueAsText() + " HQ");

    setParameter ("driveQuality", 0.0f);
    EXPECT_EQ (box.getText(), parameter ("drive").getCurrentValueAsText());

    // A panel opened on HQ shows the mark at once.
    setParameter ("driveQuality", 1.0f);
    // A freshly built section must show the mark from the stored setting, without waiting for a
    // change.
    openSection();
    EXPECT_TRUE (valueBox (saturation()).getText().endsWith (" HQ"));
}

TEST_F (DriveQualityMenuTest, TypedValuesAreReadWithOrWithoutTheMark)
{
    struct Case
    {
        const char* typed;
        float drive;
    };

    // The cases cover the mark in upper and lower case, a trailing space, and a number with or
    // without its unit. "35 % HQ" is read as 35 % and stored as a drive of 0.35.
    const Case cases[] = { { "35 % HQ", 0.35f }, { "40 %", 0.4f }, { "45", 0.45f }, { "50 % hq ", 0.5f } };

    // Every typed case runs with HQ off and again with HQ on. For example, "35 % HQ" typed while
    // HQ is off must leave driveQuality at 0.
    for (const float quality : { 0.0f, 1.0f })
    {
        setParameter ("driveQuality", quality);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.typed) + (quality > 0.5f ? " with HQ on" : " with HQ off"));
            typeIntoValueBox (saturation(), c.typed);
            EXPECT_NEAR (rawValue ("drive"), c.drive, 1.0e-6f);
            EXPECT_EQ (rawValue ("driveQuality"), quality) << "typing never switches the quality";
        }
    }
}
