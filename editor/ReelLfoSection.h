#pragma once

#include "editor/Knob.h"
#include "editor/PanelPart.h"
#include "editor/Toggle.h"

// The reel LFO's controls at the left of the row below the tape knobs: the
// REEL LFO depth knob with its push lamp on the knob's centre (the LFO on or
// off), the LFO ASSIGN three-way switch (left reel, both, right reel) and
// the INVERT lamp.
class ReelLfoSection : public PanelPart
{
public:
    // `depthPopupParent`: where the depth pops up while the knob is dragged
    // (the knob has no number box); the panel, so that the popup is not cut
    // by the section's edges.
    ReelLfoSection (juce::AudioProcessorValueTreeState&, juce::LookAndFeel&, juce::Component& depthPopupParent);

    void resized() override;
    void showHelpTexts (bool shown);

    Knob& getDepthKnob() noexcept { return depth; }
    Toggle& getPowerLamp() noexcept { return power; }
    Knob& getAssignSwitch() noexcept { return assign; }
    Toggle& getInvertLamp() noexcept { return invert; }

private:
    Knob depth;
    Toggle power;
    Knob assign;
    Toggle invert;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReelLfoSection)
};
