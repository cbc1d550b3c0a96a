// The Tape Drive Quality setting on the panel: the SATURATION knob's menu
// and the " HQ" mark in its value box, on the tape section that holds them.

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/HostGestureLog.h"
#include "tools/snapshot/EditorMouse.h"

#include "editor/RetroLookAndFeel.h"
#include "editor/TapeSection.h"

#include <optional>

// The listener through which JUCE hands a press on the value box to its knob.
struct KnobSliderTestAccess
{
    static juce::MouseListener& valueBoxPresses (KnobSlider& knob) { return knob.valueBoxPresses; }
};

namespace
{
class DriveQualityMenuTest : public EditorTest
{
public:
    void SetUp() override
    {
        openSection();
        catchMenu (saturation());
    }

    RetroLookAndFeel look;
    std::unique_ptr<TapeSection> section;

    // A fresh tape section at its place on the panel, as a panel opening makes it.
    void openSection()
    {
        section.reset();
        section = std::make_unique<TapeSection> (processor.parameters, look);
        section->setBounds (0, 0, 760, 782);
    }

    KnobSlider& saturation() { return section->getKnob (4).slider; }

    // Menus the knob opens are caught here instead of on a screen.
    void catchMenu (KnobSlider& knob)
    {
        knob.showMenu = [this] (juce::PopupMenu menu) { shownMenu = std::move (menu); };
    }

    juce::Label& valueBox (juce::Slider& knob)
    {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        ADD_FAILURE() << "no value box";
        static juce::Label none;
        return none;
    }

    static juce::MouseEvent rightPress (juce::Component& on)
    {
        const auto at = on.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::rightButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &on, &on, now, at, now, 1, false };
    }

    // A right-click on the dial, as JUCE delivers it to the knob.
    void rightClickDial (KnobSlider& knob)
    {
        const auto press = rightPress (knob);
        knob.mouseDown (press);
        knob.mouseDrag (press);
        knob.mouseUp (press);
    }

    // A right-click on the value box, as JUCE delivers it to the box and to
    // the knob's listener for its children.
    void rightClickValueBox (KnobSlider& knob)
    {
        auto& box = valueBox (knob);
        const auto press = rightPress (box);
        auto& boxItself = static_cast<juce::Component&> (box);
        boxItself.mouseDown (press);
        KnobSliderTestAccess::valueBoxPresses (knob).mouseDown (press);
        boxItself.mouseUp (press);
    }

    // The shown menu's entry with this text, if there is one.
    std::optional<juce::PopupMenu::Item> shownEntry (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (shownMenu); it.next();)
            if (it.getItem().text == text)
                return it.getItem();

        return std::nullopt;
    }

    // Types into the value box as a user does: click, text, return.
    void typeIntoValueBox (juce::Slider& knob, const juce::String& text)
    {
        auto& box = valueBox (knob);
        box.showEditor();
        auto* typing = box.getCurrentTextEditor();
        ASSERT_NE (typing, nullptr);
        typing->setText (text, false);
        box.hideEditor (false);
    }

    juce::PopupMenu shownMenu;
};
} // namespace

TEST_F (DriveQualityMenuTest, MenuOnTheDialOrTheValueBoxSwitchesHQOnAndOffInOneGestureEach)
{
    using Click = void (DriveQualityMenuTest::*) (KnobSlider&);
    const std::pair<const char*, Click> places[] = {
        { "dial", &DriveQualityMenuTest::rightClickDial },
        { "value box", &DriveQualityMenuTest::rightClickValueBox },
    };

    for (const auto& [place, click] : places)
    {
        SCOPED_TRACE (place);
        setParameter ("drive", 0.2f);
        HostGestureLog host (processor);

        for (const bool turnsOn : { true, false })
        {
            shownMenu = {};
            (this->*click) (saturation());

            const auto entry = shownEntry ("HQ");
            ASSERT_TRUE (entry.has_value());
            EXPECT_EQ (shownMenu.getNumItems(), 1);
            EXPECT_EQ (entry->isTicked, ! turnsOn);
            EXPECT_TRUE (entry->isEnabled);

            entry->action();
            EXPECT_EQ (rawValue ("driveQuality"), turnsOn ? 1.0f : 0.0f);
        }

        // Only the setting moved: the right-click neither turned the knob nor
        // opened a gesture on it.
        EXPECT_EQ (host.gestures.joinIntoString (", "),
                   "begin driveQuality, end driveQuality, begin driveQuality, end driveQuality");
        EXPECT_EQ (host.parametersSent.joinIntoString (", "), "driveQuality");
        EXPECT_FLOAT_EQ (rawValue ("drive"), 0.2f);
    }
}

TEST_F (DriveQualityMenuTest, KnobsWithoutEntriesOpenNoMenuAndTheDialStillTurns)
{
    auto& tapeLength = section->getKnob (0).slider;
    catchMenu (tapeLength);
    rightClickDial (tapeLength);
    rightClickValueBox (tapeLength);
    EXPECT_EQ (shownMenu.getNumItems(), 0);

    setParameter ("drive", 0.2f);
    EditorMouse mouse (saturation());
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

    setParameter ("driveQuality", 1.0f);   // from the host or a patch, not only the menu
    EXPECT_EQ (box.getText(), standardText + " HQ");

    setParameter ("drive", 0.5f);
    EXPECT_EQ (box.getText(), parameter ("drive").getCurrentValueAsText() + " HQ");

    setParameter ("driveQuality", 0.0f);
    EXPECT_EQ (box.getText(), parameter ("drive").getCurrentValueAsText());

    // A panel opened on HQ shows the mark at once.
    setParameter ("driveQuality", 1.0f);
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

    const Case cases[] = { { "35 % HQ", 0.35f }, { "40 %", 0.4f }, { "45", 0.45f }, { "50 % hq ", 0.5f } };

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
