#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ControlHelpText
{
    // Gives a control its help text (an empty text: none). A slider's number
    // box is a child of its own and answers the tooltip window for itself,
    // so it carries the same text.
    void show (juce::SettableTooltipClient& control, const juce::String& text);

    // A help text written in UTF-8 (the en dashes of TAPE SPEED and DELAY
    // RANGE), read as such rather than as single bytes.
    inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
}
