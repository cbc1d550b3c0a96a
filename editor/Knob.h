#pragma once

#include "editor/KnobSlider.h"
#include "editor/PanelCaption.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One parameter knob of the panel with its caption: a rotary dial with an
// editable number box below, bound to its parameter in both directions.
// A section may restyle the dial (EXCITE is a vertical fader, LFO ASSIGN a
// three-step switch); the binding and the help text stay the knob's.
//
// The knob itself is see-through and takes no presses: what the user sees
// and touches are its dial and its caption, placed by place().
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState&, const juce::String& parameterID, const PanelCaption&,
          juce::String helpText, juce::LookAndFeel&);
    ~Knob() override;

    // Puts the caption and the dial at these areas of the knob's parent.
    void place (juce::Rectangle<int> captionArea, juce::Rectangle<int> dialArea);

    // The dial's help text (its number box answers with the same) on or off.
    void showHelpText (bool shown);

    KnobSlider slider;   // its right-click menu of settings, if its owner gives it entries
    juce::Label label;

private:
    const juce::String helpText;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;   // made last, gone first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
