// A toggle on its own: a lamp's halo reaches beyond the lamp, so the lamp
// paints unclipped and the toggle repaints the halo's area on its parent
// whenever the lamp changes; a switch without a halo stays clipped.

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/RepaintRecorder.h"

#include "editor/RetroLookAndFeel.h"
#include "editor/Toggle.h"

TEST_F (EditorTest, ALampsHaloIsRepaintedOnItsParentWhenTheLampChanges)
{
    RetroLookAndFeel look;
    juce::Component section;
    section.setBounds (0, 0, 200, 100);
    section.setVisible (true);   // a hidden component passes no repaints on

    struct Case
    {
        const char* componentID;
        const char* parameterID;
        juce::Rectangle<int> button;
        int reach;   // px beyond the button
    };

    const Case cases[] = {
        { "holdLampButton", "hold", { 100, 30, 36, 34 }, 4 },   // 40 px halo, and a pixel down when pressed
        { "invertLampButton", "lfoInvert", { 20, 40, 30, 28 }, 3 },   // 32 px
        { "delayModeSwitch", "delayMode", { 60, 10, 138, 28 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.componentID);
        Toggle toggle (processor.parameters, c.parameterID, c.componentID, { "CAPTION", 10.0f }, "help", look);
        section.addAndMakeVisible (toggle);
        toggle.place (c.button.withHeight (12).translated (0, -14), c.button);
        EXPECT_EQ (toggle.isPaintingUnclipped(), c.reach > 0);
        EXPECT_EQ (toggle.button.isPaintingUnclipped(), c.reach > 0);

        auto& repaints = RepaintRecorder::attachTo (section);
        setParameter (c.parameterID, toggle.button.getToggleState() ? 0.0f : 1.0f);

        EXPECT_TRUE (repaints.areas.containsRectangle (c.button.expanded (c.reach)));
        EXPECT_EQ (repaints.areas.getBounds(), c.button.expanded (c.reach)) << "the halo's area, no more";

        section.setCachedComponentImage (nullptr);
        section.removeChildComponent (&toggle);
    }
}
