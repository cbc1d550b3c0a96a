/*
 * Builds the reel LFO section's four controls, each bound to its parameter with a help text and
 * the shared look-and-feel, then styles the depth knob and the assign switch. resized places every
 * control, and its label where it has one, at fixed panel coordinates passed through fromPanel.
 * showHelpTexts hands one flag to all four.
 */
#include "editor/ReelLfoSection.h"

#include "parameters/ParameterIds.h"

ReelLfoSection::ReelLfoSection (juce::AudioProcessorValueTreeState& p, juce::LookAndFeel& look,
                                juce::Component& depthPopupParent)
    : depth (p, ParameterIds::flutter, { "REEL LFO" },
             "Reel LFO: turn the knob for travel depth; push its centre lamp to switch the LFO on or off.", look),
      power (p, ParameterIds::lfoEnabled, "reelLfoPushButton", {},
             "Reel LFO Power: push the knob centre to switch automated reel movement on or off.", look),
      assign (p, ParameterIds::lfoTarget, { "LFO ASSIGN", 10.0f },
              "LFO Assign: sends automated reel travel to the left reel, both reels, or the right reel.", look),
      invert (p, ParameterIds::lfoInvert, "invertLampButton", { "INVERT", 9.0f, juce::Justification::centredRight },
              "Invert: makes both assigned reels travel in opposite directions.", look)
{
    // The section takes no clicks itself, so presses in its empty space reach what lies beneath,
    // while its children still get theirs.
    setInterceptsMouseClicks (false, true);

    depth.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The popup shows both while dragging and on hover, since no text box shows the value.
    depth.slider.setPopupDisplayEnabled (true, true, &depthPopupParent);

    assign.slider.setComponentID ("lfoTargetSwitch");
    // Horizontal with no text box, so the whole area is the switch, dragged sideways across its
    // three positions.
    assign.slider.setSliderStyle (juce::Slider::LinearHorizontal);
    assign.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    // The lamp lies on the knob, above it, so that a press on it reaches the
    // lamp.
    for (juce::Component* control : { (juce::Component*) &depth, (juce::Component*) &power,
                                      (juce::Component*) &assign, (juce::Component*) &invert })
        addAndMakeVisible (control);
}

void ReelLfoSection::resized()
{
    // The first area is the label's and the second the control's. The depth knob's box centres at
    // 74 + 84 / 2 = 116 and 498 + 56 / 2 = 526, which is where the power lamp's 18 px box is
    // centred.
    depth.place (fromPanel ({ 62, 487, 108, 15 }), fromPanel ({ 74, 498, 84, 56 }));
    power.place (fromPanel ({ 107, 517, 18, 18 }));   // on the knob's centre (116, 526)
    assign.place (fromPanel ({ 239, 487, 108, 15 }), fromPanel ({ 218, 500, 150, 38 }));
    // The label ends at 246 + 58 = 304, right-justified, 3 px short of the lamp at 307.
    invert.place (fromPanel ({ 246, 540, 58, 18 }), fromPanel ({ 307, 536, 30, 28 }));
}

void ReelLfoSection::showHelpTexts (bool shown)
{
    depth.showHelpText (shown);
    power.showHelpText (shown);
    assign.showHelpText (shown);
    invert.showHelpText (shown);
}
