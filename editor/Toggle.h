#pragma once

#include "editor/PanelCaption.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One on/off parameter of the panel (a lamp or a two-way switch, drawn by
// the look-and-feel from its component ID) with its caption, bound to its
// parameter in both directions. A click toggles it. A toggle without a
// caption text (the REEL LFO push lamp) shows no caption.
//
// Like Knob, the toggle itself is see-through and takes no presses. A lit
// lamp's halo reaches beyond the lamp's bounds: the lamp then paints
// unclipped, and the toggle repaints the halo's area on its parent whenever
// the lamp changes (lit, pressed).
class Toggle : public juce::Component,
               private juce::Button::Listener
{
public:
    Toggle (juce::AudioProcessorValueTreeState&, const juce::String& parameterID, const juce::String& componentID,
            const PanelCaption&, juce::String helpText, juce::LookAndFeel&);
    ~Toggle() override;

    // Puts the caption and the button at these areas of the toggle's parent.
    void place (juce::Rectangle<int> captionArea, juce::Rectangle<int> buttonArea);
    void place (juce::Rectangle<int> buttonArea);

    // The button's help text on or off.
    void showHelpText (bool shown);

    juce::ToggleButton button;
    juce::Label label;

private:
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;
    void letTheHaloReachBeyond();

    const juce::String helpText;
    int haloReach = 0;   // px beyond the button
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;   // made last, gone first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
