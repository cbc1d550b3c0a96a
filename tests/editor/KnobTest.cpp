// A knob on its own: its dial bound to its parameter, and its popup menu (a
// right-click opens the menu instead of turning the dial, once the knob's
// owner gives it entries).

#include "tests/editor/EditorTestFixture.h"
#include "tools/snapshot/EditorMouse.h"

#include "editor/Knob.h"
#include "editor/RetroLookAndFeel.h"

namespace
{
// Members are built in the order they are declared, so look already exists when knob is
// constructed with it.
class KnobTest : public EditorTest
{
protected:
    RetroLookAndFeel look;
    Knob knob { processor.parameters, "drive", { "SATURATION" }, "Saturation: help.", look };

    void SetUp() override { knob.place ({ 0, 0, 176, 22 }, { 4, 26, 168, 79 }); }

    // A press at the dial's centre, dragged 40 px up, with `button`.
    void dragUp (juce::ModifierKeys button)
    {
        // The mouse presses with the given button, so a right drag can be told from a left one.
        EditorMouse mouse (knob.slider, {}, button);
        // A negative y offset drags upward, which raises the dial's value when it turns.
        mouse.drag (knob.slider.getLocalBounds().getCentre().toFloat(), 0.0f, -40.0f);
    }
};
} // namespace

TEST_F (KnobTest, APopupMenuClickOpensTheMenuOnlyOnceTheOwnerGivesEntries)
{
    struct Case
    {
        const char* what;
        bool ownerAsks;
        juce::ModifierKeys button;
        bool turns;
        int menuClicks;
    };

    const Case cases[] = {
        { "right drag, no menu: the dial turns", false, juce::ModifierKeys::rightButtonModifier, true, 0 },
        { "right drag with a menu: the menu opens", true, juce::ModifierKeys::rightButtonModifier, false, 1 },
        { "left drag with a menu: the dial turns", true, juce::ModifierKeys::leftButtonModifier, true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the normalised midpoint, so a turn shows as a value above 0.5.
        setParameter ("drive", parameter ("drive").convertFrom0to1 (0.5f));
        int menuClicks = 0;
        // Replacing showMenu counts the openings instead of showing a real menu, and checks that
        // the menu holds exactly the one entry given.
        knob.slider.showMenu = [&] (juce::PopupMenu menu)
        {
            EXPECT_EQ (menu.getNumItems(), 1);
            ++menuClicks;
        };
        // Clearing the entries first keeps a menu given in an earlier case from carrying over.
        knob.slider.setMenuEntries ({});

        if (c.ownerAsks)
            knob.slider.setMenuEntries ({ { "Setting", nullptr, nullptr } });

        dragUp (c.button);

        EXPECT_EQ (parameter ("drive").getValue() > 0.5f, c.turns);
        EXPECT_EQ (menuClicks, c.menuClicks);
    }
}

TEST_F (KnobTest, HelpTextShowsOnTheDialAndItsNumberBox)
{
    // Showing the help, hiding it and showing it again checks that hiding clears the tooltip and
    // that it comes back afterwards.
    for (const bool shown : { true, false, true })
    {
        knob.showHelpText (shown);
        const juce::String expected = shown ? "Saturation: help." : "";
        EXPECT_EQ (knob.slider.getTooltip(), expected);

        for (auto* child : knob.slider.getChildren())
        {
            // The number box is found as a Label child of the slider, which must carry the same
            // tooltip as the dial.
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                EXPECT_EQ (box->getTooltip(), expected);
            }
        }
    }
}
