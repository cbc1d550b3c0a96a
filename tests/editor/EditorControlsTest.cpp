// Every control of the panel: its component ID, its look-and-feel, its
// caption and the parameter it is bound to, in both directions.

#include "tests/editor/EditorTestFixture.h"
#include "tools/snapshot/EditorMouse.h"

#include "editor/PanelColours.h"
#include "editor/RetroLookAndFeel.h"

namespace
{
// getLookAndFeel returns the component's own look or, if it has none, that of its nearest ancestor
// that has one. So this also holds for a control that only inherits the retro look.
bool hasRetroLook (const juce::Component& control)
{
    return dynamic_cast<RetroLookAndFeel*> (&control.getLookAndFeel()) != nullptr;
}

// Holds a reference into the open editor, so a row is valid only while that editor lives.
struct KnobRow
{
    const char* name;
    Knob& knob;
    const char* parameterID;
    const char* caption;
};

struct ToggleRow
{
    juce::ToggleButton& button;
    const char* componentID;
    const char* parameterID;
};

struct CaptionRow
{
    juce::Label& label;
    const char* text;
    float height;
    juce::Justification justification;
};

// SetUp opens a panel before every test. Tests that need a different panel close it and open
// another.
class EditorControlsTest : public EditorTest
{
protected:
    void SetUp() override { openEditor(); }

    // Lists all fifteen knobs: eight tape knobs, the reel LFO depth knob, EXCITE and five tank
    // knobs. Each comes with the parameter it is bound to and its expected caption. The name is
    // used only in failure traces.
    std::vector<KnobRow> knobs()
    {
        return {
            { "tapeKnobs[0]", editor->getTapeSection().getKnob (0), "delay", "TAPE LENGTH" },
            { "tapeKnobs[1]", editor->getTapeSection().getKnob (1), "feedback", "REGEN" },
            { "tapeKnobs[2]", editor->getTapeSection().getKnob (2), "mix", "MIX" },
            { "tapeKnobs[3]", editor->getTapeSection().getKnob (3), "tone", "TAPE TONE" },
            { "tapeKnobs[4]", editor->getTapeSection().getKnob (4), "drive", "SATURATION" },
            { "tapeKnobs[5]", editor->getTapeSection().getKnob (5), "wow", "WOW DEPTH" },
            { "tapeKnobs[6]", editor->getTapeSection().getKnob (6), "rate", "WOW RATE" },
            { "tapeKnobs[7]", editor->getTapeSection().getKnob (7), "tapeSpeed", "TAPE SPEED" },
            { "reelLfoKnob", editor->getReelLfoSection().getDepthKnob(), "flutter", "REEL LFO" },
            { "exciteKnob", editor->getTankSection().getExciteKnob(), "reverbInput", "EXCITE" },
            { "tankKnobs[0]", editor->getTankSection().getKnob (0), "reverbSize", "TANK SIZE" },
            { "tankKnobs[1]", editor->getTankSection().getKnob (1), "reverbDamping", "DAMPING" },
            { "tankKnobs[2]", editor->getTankSection().getKnob (2), "reverbPreDelay", "PRE-DELAY" },
            { "tankKnobs[3]", editor->getTankSection().getKnob (3), "reverbMix", "SPRING MIX" },
            { "tankKnobs[4]", editor->getTankSection().getKnob (4), "reverbLevel", "LEVEL" },
        };
    }

    // Lists the six two-state buttons. Each row gives the component ID the button must carry and
    // the parameter it must follow.
    std::vector<ToggleRow> toggles()
    {
        return {
            { editor->getReelLfoSection().getPowerLamp().button, "reelLfoPushButton", "lfoEnabled" },
            { editor->getReelLfoSection().getInvertLamp().button, "invertLampButton", "lfoInvert" },
            { editor->getTapeSection().getHoldLoop().button, "holdLampButton", "hold" },
            { editor->getTapeSection().getDelayRange().button, "delayModeSwitch", "delayMode" },
            { editor->getTankSection().getPowerSwitch().button, "reverbPowerSwitch", "reverbEnabled" },
            { editor->getTankSection().getRangeSwitch().button, "reverbRangeSwitch", "reverbRange" },
        };
    }

    // Lists the switch captions, each with its own font height and justification.
    std::vector<CaptionRow> captions()
    {
        std::vector<CaptionRow> rows = {
            { editor->getReelLfoSection().getAssignSwitch().label, "LFO ASSIGN", 10.0f, juce::Justification::centred },
            { editor->getReelLfoSection().getInvertLamp().label, "INVERT", 9.0f, juce::Justification::centredRight },
            { editor->getTapeSection().getHoldLoop().label, "HOLD LOOP", 10.0f, juce::Justification::centred },
            { editor->getTapeSection().getDelayRange().label, "DELAY RANGE", 11.0f, juce::Justification::centred },
            { editor->getTankSection().getPowerSwitch().label, "TANK POWER", 10.0f, juce::Justification::centred },
            { editor->getTankSection().getRangeSwitch().label, "TANK RANGE", 10.0f, juce::Justification::centred },
        };

        // Every knob caption is appended after the switch captions, all 12 px high and centred.
        for (auto& row : knobs())
            rows.push_back ({ row.knob.label, row.caption, 12.0f, juce::Justification::centred });

        return rows;
    }

    // A value of the parameter in its own units at the normalised position.
    float valueAt (const char* parameterID, float normalised)
    {
        // For example, on a parameter whose range is 0 to 1, 0.8 stays 0.8; on a wider range it
        // becomes the value at 80 % of the way along.
        return parameter (parameterID).convertFrom0to1 (normalised);
    }
};
} // namespace

TEST_F (EditorControlsTest, KnobsFollowTheirParametersAndSetThem)
{
    for (auto& row : knobs())
    {
        SCOPED_TRACE (row.name);
        auto& slider = row.knob.slider;

        // The delay knob works inside the long range at the default delay mode.
        const float fromHost = valueAt (row.parameterID, 0.8f);
        // This goes the host's way into the parameter. The slider must then follow it.
        setParameter (row.parameterID, fromHost);
        // The tolerance is relative plus absolute. A value of 100 may differ by about 0.001, while
        // a value of 0 still gets 1e-6.
        EXPECT_NEAR (slider.getValue(), fromHost, std::abs (fromHost) * 1e-5 + 1e-6);

        const float fromPanel = valueAt (row.parameterID, 0.9f);
        // Synchronous notification makes the slider's listener write the parameter before the
        // check on the next line runs.
        slider.setValue (fromPanel, juce::sendNotificationSync);
        EXPECT_NEAR (rawValue (row.parameterID), fromPanel, std::abs (fromPanel) * 1e-5f + 1e-6f);
    }
}

TEST_F (EditorControlsTest, KnobsAreRotaryWithAnEditableValueBelow)
{
    for (auto& row : knobs())
    {
        SCOPED_TRACE (row.name);
        const auto& slider = row.knob.slider;
        // Both knobs are found by address, because their captions and IDs are checked in the row
        // table, not here.
        const bool isExcite = &row.knob == &editor->getTankSection().getExciteKnob();
        const bool isReelLfo = &row.knob == &editor->getReelLfoSection().getDepthKnob();

        // EXCITE is the only linear vertical slider. Every other knob is a rotary that drags both
        // horizontally and vertically.
        EXPECT_EQ (slider.getSliderStyle(), isExcite ? juce::Slider::LinearVertical
                                                     : juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (slider.getComponentID(), isExcite ? "reverbVectorControl" : "");
        EXPECT_TRUE (hasRetroLook (slider));

        if (isReelLfo)
        {
            // The reel LFO knob has no text box; its value appears in a popup instead, as a later
            // test shows.
            EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        }
        else
        {
            EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_TRUE (slider.isTextBoxEditable());
            EXPECT_EQ (slider.getTextBoxWidth(), 92);
            EXPECT_EQ (slider.getTextBoxHeight(), 24);
        }

        // The text box colours are the same for every knob, including the reel LFO knob that has
        // no box.
        EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffe3e0d7));
        EXPECT_EQ (slider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0x00000000));
        EXPECT_EQ (slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000));
    }
}

TEST_F (EditorControlsTest, TogglesCarryTheirIdsAndFollowTheirParameters)
{
    for (auto& row : toggles())
    {
        SCOPED_TRACE (row.componentID);
        auto& button = row.button;

        EXPECT_EQ (button.getComponentID(), row.componentID);
        EXPECT_TRUE (button.getClickingTogglesState());
        EXPECT_TRUE (hasRetroLook (button));

        for (const bool on : { true, false })
        {
            // Each pass sets the parameter from the host side first, then flips the button the
            // other way. So both directions are checked for both states.
            setParameter (row.parameterID, on ? 1.0f : 0.0f);
            EXPECT_EQ (button.getToggleState(), on);

            button.setToggleState (! on, juce::sendNotificationSync);
            // The stored value is read with a 0.5 threshold, so any value the button writes for on
            // or off passes.
            EXPECT_EQ (rawValue (row.parameterID) >= 0.5f, ! on);
        }
    }
}

TEST_F (EditorControlsTest, LfoTargetSwitchIsAThreeStepSliderBoundToLfoTarget)
{
    auto& selector = editor->getReelLfoSection().getAssignSwitch().slider;
    EXPECT_EQ (selector.getComponentID(), "lfoTargetSwitch");
    EXPECT_EQ (selector.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (selector.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (selector.getMinimum(), 0.0);
    EXPECT_EQ (selector.getMaximum(), 2.0);
    EXPECT_EQ (selector.getInterval(), 1.0);
    EXPECT_TRUE (hasRetroLook (selector));

    // The values are visited out of order (0, 2, 1), so each step moves the selector, and the
    // middle step is reached from above.
    for (const float target : { 0.0f, 2.0f, 1.0f })
    {
        setParameter ("lfoTarget", target);
        EXPECT_EQ (selector.getValue(), target);
    }

    // The loop ends on 1, so setting 0 through the slider is a real change that must reach
    // lfoTarget.
    selector.setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (rawValue ("lfoTarget"), 0.0f);
}

// The REEL LFO knob has no number box: its depth pops up on the panel while
// the knob is dragged, in the parameter's own text.
TEST_F (EditorControlsTest, ReelLfoDepthShowsInAPopupWhileDragged)
{
    // openEditor closes the panel built in SetUp and builds a fresh one.
    openEditor();
    auto& knob = editor->getReelLfoSection().getDepthKnob().slider;
    EXPECT_EQ (knob.getCurrentPopupDisplay(), nullptr);

    EditorMouse mouse (knob);
    mouse.press (knob.getLocalBounds().getCentre().toFloat());
    // A 20 px upward drag after the press makes this a drag, which is when the popup appears.
    mouse.dragBy (0.0f, -20.0f);

    const auto* popup = knob.getCurrentPopupDisplay();
    ASSERT_NE (popup, nullptr);
    EXPECT_TRUE (popup->isVisible());
    EXPECT_EQ (popup->getParentComponent(), &editor->getPanelSurface()) << "drawn on the panel, not in a window of its own";
    // The popup's text comes from the slider's getTextFromValue, so matching it against the
    // parameter's own text checks what is shown.
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), parameter ("flutter").getCurrentValueAsText());
    // Releasing the mouse ends the drag before the test ends.
    mouse.release();
}

TEST_F (EditorControlsTest, CaptionsAreBoldCentredTextsInCaptionColour)
{
    for (auto& row : captions())
    {
        SCOPED_TRACE (row.text);
        auto& label = row.label;
        EXPECT_EQ (label.getText(), row.text);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), row.height);
        EXPECT_TRUE (label.getFont().isBold());
        EXPECT_EQ (label.getJustificationType(), row.justification);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffc3c9ca));
        // Captions draw with the default look, not the retro one, so their colour comes only from
        // textColourId.
        EXPECT_FALSE (hasRetroLook (label));
        EXPECT_TRUE (label.getTooltip().isEmpty());
    }
}

TEST_F (EditorControlsTest, PatchBarButtonsAndLabel)
{
    struct ButtonRow
    {
        juce::TextButton& button;
        const char* text;
        const char* componentID;
        const char* tooltip;
    };

    const ButtonRow rows[] = {
        { editor->getPatchBar().presetPrevButton, "<", "presetArrowButton", "Load the previous saved patch." },
        { editor->getPatchBar().presetNextButton, ">", "presetArrowButton", "Load the next saved patch." },
        { editor->getPatchBar().presetSaveButton, "SAVE", "presetSaveButton",
          "Save the current controls, reel positions, and tape-head position as a named patch." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.button.getButtonText(), row.text);
        // Each button's name equals its text. The two arrows share one component ID and differ
        // only by text and tooltip.
        EXPECT_EQ (row.button.getName(), row.text);
        EXPECT_EQ (row.button.getComponentID(), row.componentID);
        EXPECT_EQ (row.button.getTooltip(), row.tooltip);
        EXPECT_TRUE (hasRetroLook (row.button));
        // The test only requires that a click handler is set; what each handler does is not
        // checked here.
        EXPECT_TRUE (static_cast<bool> (row.button.onClick));
    }

    const auto& label = editor->getPatchBar().presetLabel;
    // The label shows this text while no patch is loaded. Two spaces sit on each side of the dash.
    EXPECT_EQ (label.getText(), "PATCH  -  UNSAVED PATCH");
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.0f);
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), PanelColours::patchName);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xff0a1114));
    EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colour (0xff58686d));
    EXPECT_FALSE (label.isEditable());
}

TEST_F (EditorControlsTest, TickRunsAt30HzAndTooltipWindowBelongsToThePanel)
{
    EXPECT_TRUE (editor->isTimerRunning());
    // A 33 ms interval gives about 30 ticks a second (1000 / 33 is about 30.3).
    EXPECT_EQ (editor->getTimerInterval(), 33);

    juce::TooltipWindow* tooltips = nullptr;
    // The tooltip window is found among the editor's direct children. If there were several, the
    // last one would be kept.
    for (auto* child : editor->getChildren())
        if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
            tooltips = window;

    ASSERT_NE (tooltips, nullptr);
    EXPECT_EQ (tooltips->getParentComponent(), editor.get());
    EXPECT_FALSE (tooltips->isVisible());
}

TEST_F (EditorControlsTest, ProcessorCreatesThisEditor)
{
    // The fixture's panel is closed first, so the editor the processor makes is the only one open.
    closeEditor();
    EXPECT_TRUE (processor.hasEditor());

    // The unique_ptr owns the created editor and deletes it when the test ends.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    EXPECT_NE (dynamic_cast<LoopwrightAudioProcessorEditor*> (created.get()), nullptr);
}

TEST_F (EditorControlsTest, ClosingThePanelReleasesAHeldBrakeAndPluck)
{
    // A held brake and pluck are set straight on the processor's atomics, as the deck would while
    // the mouse is down.
    processor.tapeBrakeAmount.store (0.7f);
    processor.tapePluckTarget.store (-0.4f);

    closeEditor();

    // Destroying the editor must put both back to zero, so no pitch dive or pluck stays stuck
    // after the panel is gone.
    EXPECT_EQ (processor.tapeBrakeAmount.load(), 0.0f);
    EXPECT_EQ (processor.tapePluckTarget.load(), 0.0f);
}

TEST_F (EditorControlsTest, OpeningThePanelWritesTheFactoryPatchesAndEnablesTheArrows)
{
    // The search is not recursive and counts only .lwtp files in the patch folder itself.
    EXPECT_EQ (processor.getPresetDirectory().findChildFiles (juce::File::findFiles, false, "*.lwtp").size(), 6);
    EXPECT_TRUE (editor->getPatchBar().presetPrevButton.isEnabled());
    EXPECT_TRUE (editor->getPatchBar().presetNextButton.isEnabled());
    EXPECT_TRUE (editor->getPatchBar().presetSaveButton.isEnabled());
}

TEST_F (EditorControlsTest, PanelOpensWithoutPatchesWhenThePatchFolderCannotBeMade)
{
    closeEditor();
    // Replacing Library with a plain file means a patch folder beneath it cannot be created. The
    // ASSERT stops the test if that setup fails, since nothing after it would then mean anything.
    home.path().getChildFile ("Library").deleteRecursively();
    ASSERT_TRUE (home.path().getChildFile ("Library").replaceWithText ("not a folder"));

    openEditor();

    EXPECT_FALSE (processor.getPresetDirectory().isDirectory());
    EXPECT_FALSE (editor->getPatchBar().presetPrevButton.isEnabled());
    EXPECT_FALSE (editor->getPatchBar().presetNextButton.isEnabled());
    // Without a folder the arrows have nothing to step through, but saving stays enabled.
    EXPECT_TRUE (editor->getPatchBar().presetSaveButton.isEnabled());
    EXPECT_EQ (editor->getPatchBar().presetLabel.getText(), "PATCH  -  UNSAVED PATCH");
    // The panel still gets its full design width.
    EXPECT_EQ (editor->getWidth(), 760);
}
