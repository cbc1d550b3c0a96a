#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How a control's caption is printed on the panel: bold text in the caption
// colour.
struct PanelCaption
{
    juce::String text;
    float fontHeight = 12.0f;
    juce::Justification justification = juce::Justification::centred;

    // Gives `label` this caption's text, font, justification and colour.
    void applyTo (juce::Label& label) const;
};
