#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A picture in the screen's own pixels, for something painted once and
// copied onto the screen on later paints. Its top-left corner sits on a
// whole screen pixel, so a shape moved into it moves by whole pixels and
// covers each pixel as it does on the screen, and copying it back is a move
// by whole pixels too. The coordinates it is made in must map onto the
// screen at its scale with their origin on a whole screen pixel (as the
// panel's do; see CachedLayer), at a scale that `landsOnWholePixels`.
class ScreenPixelPicture
{
public:
    ScreenPixelPicture() = default;

    // Room for `area` (in the caller's coordinates) on pixels `scale` times
    // finer, with a pixel of nothing all round: the renderer blends the first
    // pixel of each row of an image differently, and no edge of what is
    // painted meets the image's own edge.
    ScreenPixelPicture (juce::Rectangle<float> area, float scale, juce::Image::PixelFormat format);

    // From the caller's coordinates to the picture's pixels.
    juce::AffineTransform fromCaller() const;

    // Copies the picture onto `g`, which paints in the caller's coordinates:
    // its pixels are blended over what lies below as they are.
    void copyOnto (juce::Graphics& g, const juce::Image& picture) const { copyOnto (g, picture, {}); }
    void copyOnto (juce::Graphics& g) const { copyOnto (g, image); }

    // The same, moved by whole screen pixels: a picture made once for a
    // shape at one position copied where the same shape lies `shift` pixels
    // away.
    void copyOnto (juce::Graphics& g, const juce::Image& picture, juce::Point<int> shift) const;

    // Whether a picture made at this scale lands on whole pixels when
    // copied; where it would not, the shape has to be painted directly.
    static bool landsOnWholePixels (float scale) noexcept { return (1.0f / scale) * scale == 1.0f; }

    // A run of pixels of one row, from `left` up to `right`.
    struct Run
    {
        int y, left, right;
    };

    // The runs of pixels something was painted into (not nothing), row by
    // row: all that blending the picture over another has to go through.
    std::vector<Run> paintedRuns() const;

    // The screen pixel the picture's top-left pixel lies on.
    juce::Point<int> getOrigin() const noexcept { return origin; }

    juce::Image image;
    float scale = 0.0f;

private:
    juce::Point<int> origin;   // the top-left screen pixel of the picture
};
