// The panel's design size (at the standard panel size) and the bounds of
// every region and control.

#include "tests/editor/EditorTestFixture.h"

#include <algorithm>
#include <vector>

namespace
{
// Bounds are in the editor's own coordinates, whichever section the component sits in.
struct PlacedControl
{
    juce::String name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};

class EditorLayoutTest : public EditorTest
{
protected:
    void SetUp() override { openEditor(); }

    // The fixed controls are listed by hand. The tape and tank knobs, which repeat, are generated
    // below from their columns and rows.
    std::vector<PlacedControl> expectedPlacement()
    {
        std::vector<PlacedControl> rows = {
            { "presetPrevButton", &editor->getPatchBar().presetPrevButton, { 214, 63, 24, 21 } },
            { "presetLabel", &editor->getPatchBar().presetLabel, { 241, 63, 205, 21 } },
            { "presetNextButton", &editor->getPatchBar().presetNextButton, { 449, 63, 24, 21 } },
            { "presetSaveButton", &editor->getPatchBar().presetSaveButton, { 477, 63, 68, 21 } },
            { "reelLfoKnob caption", &editor->getReelLfoSection().getDepthKnob().label, { 62, 487, 108, 15 } },
            { "reelLfoKnob slider", &editor->getReelLfoSection().getDepthKnob().slider, { 74, 498, 84, 56 } },
            { "reelLfoPushButton", &editor->getReelLfoSection().getPowerLamp().button, { 107, 517, 18, 18 } },
            { "lfoAssignLabel", &editor->getReelLfoSection().getAssignSwitch().label, { 239, 487, 108, 15 } },
            { "lfoTargetSwitch", &editor->getReelLfoSection().getAssignSwitch().slider, { 218, 500, 150, 38 } },
            { "invertLabel", &editor->getReelLfoSection().getInvertLamp().label, { 246, 540, 58, 18 } },
            { "invertLampButton", &editor->getReelLfoSection().getInvertLamp().button, { 307, 536, 30, 28 } },
            { "delayRangeLabel", &editor->getTapeSection().getDelayRange().label, { 400, 487, 138, 15 } },
            { "delayModeSwitch", &editor->getTapeSection().getDelayRange().button, { 400, 503, 138, 28 } },
            { "holdLabel", &editor->getTapeSection().getHoldLoop().label, { 592, 487, 108, 15 } },
            { "holdLampButton", &editor->getTapeSection().getHoldLoop().button, { 628, 500, 36, 34 } },
            { "tankPowerLabel", &editor->getTankSection().getPowerSwitch().label, { 54, 634, 108, 16 } },
            { "reverbPowerSwitch", &editor->getTankSection().getPowerSwitch().button, { 48, 648, 120, 28 } },
            { "tankRangeLabel", &editor->getTankSection().getRangeSwitch().label, { 54, 680, 108, 16 } },
            { "reverbRangeSwitch", &editor->getTankSection().getRangeSwitch().button, { 48, 694, 120, 28 } },
            { "exciteKnob caption", &editor->getTankSection().getExciteKnob().label, { 172, 634, 178, 18 } },
            { "exciteKnob slider", &editor->getTankSection().getExciteKnob().slider, { 175, 652, 172, 88 } },
        };

        // The column starts are 176 px apart, which is the width of one tape caption.
        const int columnX[] = { 28, 204, 380, 556 };

        // The eight tape knobs sit in two rows of four: i % 4 picks the column and i < 4 picks the
        // top row. For example, i = 5 gives x 204 and caption y 373, so its slider is at {208,
        // 399, 168, 79}, 4 px in and 26 px down from the caption.
        for (size_t i = 0; i < 8; ++i)
        {
            const int x = columnX[i % 4];
            const int captionY = i < 4 ? 264 : 373;
            auto& knob = editor->getTapeSection().getKnob (i);
            rows.push_back ({ "tapeKnobs[" + juce::String ((int) i) + "] caption", &knob.label, { x, captionY, 176, 22 } });
            rows.push_back ({ "tapeKnobs[" + juce::String ((int) i) + "] slider", &knob.slider,
                              { x + 4, captionY + 26, 168, 79 } });
        }

        // The five tank captions are 71, 71, 72, 72 and 72 px wide. Together they cover x 350 to
        // 708 without gaps.
        const juce::Rectangle<int> tankCaptions[] = {
            { 350, 634, 71, 18 }, { 421, 634, 71, 18 }, { 492, 634, 72, 18 }, { 564, 634, 72, 18 }, { 636, 634, 72, 18 },
        };
        // Each slider is its caption's column inset by 3 px on both sides. For example, 350 + 3 =
        // 353 and 71 - 6 = 65.
        const juce::Rectangle<int> tankSliders[] = {
            { 353, 652, 65, 88 }, { 424, 652, 65, 88 }, { 495, 652, 66, 88 }, { 567, 652, 66, 88 }, { 639, 652, 66, 88 },
        };

        for (size_t i = 0; i < 5; ++i)
        {
            auto& knob = editor->getTankSection().getKnob (i);
            rows.push_back ({ "tankKnobs[" + juce::String ((int) i) + "] caption", &knob.label, tankCaptions[i] });
            rows.push_back ({ "tankKnobs[" + juce::String ((int) i) + "] slider", &knob.slider, tankSliders[i] });
        }

        return rows;
    }
};
} // namespace

TEST_F (EditorLayoutTest, PanelHasItsDesignSizeAndIsNotResizable)
{
    EXPECT_EQ (editor->getWidth(), 760);
    EXPECT_EQ (editor->getHeight(), 782);
    // The panel must not be resizable, because every bound below is fixed to this size.
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorLayoutTest, PanelRegionsSitAtTheirFixedRectangles)
{
    EXPECT_EQ (editor->getDeck().getDeckState().deck, juce::Rectangle<float> (140, 94, 480, 158));
    EXPECT_EQ (editor->getInputMeter().getMeterBounds(), juce::Rectangle<float> (111, 23, 68, 68));
    EXPECT_EQ (editor->getOutputMeter().getMeterBounds(), juce::Rectangle<float> (581, 23, 68, 68));
    EXPECT_EQ (editor->getTankSection().getBounds().toFloat(), juce::Rectangle<float> (32, 568, 696, 176));
    EXPECT_EQ (editor->getSpringWindow().getWindowBounds(), juce::Rectangle<float> (174, 580, 534, 48));
}

// Every control on a panel: its sliders, buttons and captions, not the parts
// a slider is made of.
void collectControls (juce::Component& parent, std::vector<juce::Component*>& controls)
{
    // The search stops at sliders, buttons and labels, so the text box label inside a slider is
    // never counted as a control of its own. Any other component, such as a section, is searched
    // into.
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
            || dynamic_cast<juce::Label*> (child) != nullptr)
            controls.push_back (child);
        else
            collectControls (*child, controls);
    }
}

TEST_F (EditorLayoutTest, EveryControlAndCaptionGetsItsBounds)
{
    const auto rows = expectedPlacement();

    for (const auto& row : rows)
    {
        // In the panel's own pixels, wherever on the panel the control sits.
        EXPECT_EQ (editor->getLocalArea (row.component, row.component->getLocalBounds()), row.bounds) << row.name;
        // isParentOf holds for an ancestor at any depth, so controls inside sections pass.
        EXPECT_TRUE (editor->isParentOf (row.component)) << row.name;
        // isShowing needs every ancestor to be visible and the panel here is never shown, so a
        // visible flag alone is also accepted.
        EXPECT_TRUE (row.component->isShowing() || row.component->isVisible()) << row.name;
    }

    // No other control is on the panel.
    std::vector<juce::Component*> controls;
    // Every control found on the panel must appear in the table. A control added without its
    // expected bounds makes this fail.
    collectControls (*editor, controls);

    for (auto* control : controls)
    {
        const bool placed = std::any_of (rows.begin(), rows.end(),
                                         [control] (const PlacedControl& row) { return row.component == control; });
        EXPECT_TRUE (placed) << control->getComponentID() << " " << control->getName();
    }
}

TEST_F (EditorLayoutTest, ReelLfoPushButtonSitsOnTheKnobCentre)
{
    // Both rectangles centre here. The knob is {74, 498, 84, 56}, so 74 + 42 = 116 and 498 + 28 =
    // 526; the lamp is {107, 517, 18, 18}, so 107 + 9 = 116 and 517 + 9 = 526.
    const auto centre = juce::Point<int> (116, 526);
    auto& knob = editor->getReelLfoSection().getDepthKnob().slider;
    auto& lamp = editor->getReelLfoSection().getPowerLamp().button;
    EXPECT_EQ (editor->getLocalArea (&knob, knob.getLocalBounds()).getCentre(), centre);
    EXPECT_EQ (editor->getLocalArea (&lamp, lamp.getLocalBounds()).getCentre(), centre);

    // The lamp lies above the knob, so a click on it reaches the button.
    editor->setVisible (true);
    // getComponentAt returns the topmost child at the point and finds anything only on a visible
    // panel, hence the setVisible call before it.
    EXPECT_EQ (editor->getComponentAt (centre), &lamp);
}
