#pragma once

#include "editor/ScreenPixelPicture.h"

#include <functional>
#include <vector>

// A filled shape whose look depends on a few inputs that seldom change (a
// glow's colour, the scale): filled once onto nothing in an image of the
// screen's pixels, and put from there into another picture of the screen's
// pixels while its inputs and the scale stay. A pixel filled onto nothing
// holds what the fill would blend into it, and blending it over a picture
// blends it as the fill would, so the picture is the fill's to the bit,
// provided `fill` paints each pixel at most once (one shape, or shapes
// apart) and both pictures are made for the same area (see
// ScreenPixelPicture for what their coordinates and scale must be).
class KeptFill
{
public:
    // How a kept fill goes into the picture.
    enum class Into
    {
        replacing,     // its pixels take the place of the picture's
        blendedOver    // blended over them, as the fill would blend
    };

    // Puts what `fill` paints, all of which lies inside `area`, into
    // `picture`, made for the same `area` in the same coordinates; `inputs`
    // must change whenever what `fill` paints does (the scale aside).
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
