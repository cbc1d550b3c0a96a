#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours of the panel's captions and the patch-bar label, shared by the
// editor and its tests.
namespace PanelColours
{
    inline const juce::Colour windowBackground { 0xff080d12 };
    inline const juce::Colour caption { 0xffc3c9ca };
    inline const juce::Colour knobValueText { 0xffe3e0d7 };
    inline const juce::Colour patchName { 0xffefb653 };
    inline const juce::Colour patchNameBackground { 0xff0a1114 };
    inline const juce::Colour patchNameOutline { 0xff58686d };
}
