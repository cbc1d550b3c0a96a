#pragma once

#include "editor/ScreenPixelPicture.h"

#include <functional>
#include <vector>

// A filled shape whose look depends on a few inputs that seldom change (a
// glow's colour, the scale): filled once onto nothing in an image of the
// screen's pixels, and copied from there while its inputs and the scale
// stay. A pixel filled onto nothing holds what the fill would blend into
// it, and copying it blends it as the fill would, so the picture is the
// fill's to the bit, provided `fill` paints each pixel at most once (one
// shape, or shapes apart) and the coordinates map onto the screen with
// their origin on a whole screen pixel (as the panel's do; see
// CachedLayer). Where a copy could not land on whole pixels, it fills
// directly.
class KeptFill
{
public:
    // Paints what `fill` paints, all of which lies inside `area` (in the
    // coordinates of `g`); `inputs` must change whenever what `fill` paints
    // does (the scale aside).
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 inputs,
               const std::function<void (juce::Graphics&)>& fill);

    // How a kept fill goes into another picture of the screen's pixels.
    enum class Into
    {
        replacing,     // its pixels take the place of the picture's
        blendedOver    // blended over them, as the fill would blend
    };

    // The same, into `picture`, made for the same `area` and at the scale
    // the fill is kept at (which must land on whole pixels).
    void drawInto (ScreenPixelPicture& picture, juce::Rectangle<float> area, juce::uint64 inputs,
                   const std::function<void (juce::Graphics&)>& fill, Into how);

    // Whether it holds the fill for these inputs.
    bool holds (juce::uint64 inputs) const noexcept { return filled.image.isValid() && inputs == filledInputs; }

private:
    // Fills the picture afresh if the inputs, the area or the scale changed.
    void keep (juce::Rectangle<float> area, float scale, juce::uint64 inputs,
               const std::function<void (juce::Graphics&)>& fill);

    ScreenPixelPicture filled;
    juce::Rectangle<float> filledArea;
    juce::uint64 filledInputs = 0;

    std::vector<ScreenPixelPicture::Run> painted;   // what blending it over another picture goes through
};
