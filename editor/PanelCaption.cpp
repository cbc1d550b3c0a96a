/*
 * Copies a caption's text, justification, bold font and shared caption colour onto a label,
 * without a change notification.
 */
#include "editor/PanelCaption.h"

#include "editor/PanelColours.h"

void PanelCaption::applyTo (juce::Label& label) const
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (juce::Font (fontHeight, juce::Font::bold));
    label.setColour (juce::Label::textColourId, PanelColours::caption);
}
