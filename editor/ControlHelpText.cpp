/*
 * Sets a control's tooltip, and for a slider also sets it on each child that takes one, such as
 * its number box.
 */
#include "editor/ControlHelpText.h"

void ControlHelpText::show (juce::SettableTooltipClient& control, const juce::String& text)
{
    control.setTooltip (text);

    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        for (auto* child : slider->getChildren())
            if (auto* part = dynamic_cast<juce::SettableTooltipClient*> (child))
                part->setTooltip (text);
}
