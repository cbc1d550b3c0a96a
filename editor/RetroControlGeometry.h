#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the moving and labelled parts of the panel's switches sit, derived
// from the bounds JUCE passes to the look-and-feel. Kept apart from the
// drawing so that the geometry can be checked on its own.
namespace RetroControlGeometry
{
    // A toggle's drawing area: its local bounds reduced by 1 on each side.
    juce::Rectangle<float> toggleArea (juce::Rectangle<int> localBounds);

    // Two-position slide switch: a legend box on each side (at most 40 px
    // wide), the track between them and the lever at the active end. A
    // pressed switch drops its lever by one pixel.
    struct SlideSwitch
    {
        juce::Rectangle<float> leftLegend;
        juce::Rectangle<float> rightLegend;
        juce::Rectangle<float> track;
        juce::Point<float> leverCentre;
    };

    SlideSwitch slideSwitch (juce::Rectangle<float> area, bool on, bool down);

    // Three-position selector drawn in the slider area (x, y, width, height):
    // the track, the lever for position 0, 1 or 2 and the three legend boxes.
    struct Selector
    {
        juce::Rectangle<float> track;
        juce::Point<float> leverCentre;
        std::array<juce::Rectangle<float>, 3> legends;
    };

    Selector selector (juce::Rectangle<int> sliderArea, int position);

    // A slider value rounded to the nearest position and clamped to 0..2.
    int selectorPosition (double value);

    // The lever cap (18 x 21) around a lever centre; the lever's shadow and
    // brass grip are placed relative to its top-left corner.
    juce::Rectangle<float> leverCap (juce::Point<float> leverCentre);

    // The backlit slot of the Excite control (14 px wide, 5 px margins).
    juce::Rectangle<float> exciteSlot (juce::Rectangle<int> sliderArea);
}
