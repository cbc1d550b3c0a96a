#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// A picture that never changes at a given size and scale (the panel's face),
// drawn once into an image of the screen's own pixels and copied from there
// on every paint. It is drawn afresh when the size or the screen's scale
// changes, or when told it is out of date.
class CachedLayer
{
public:
    // Copies the layer onto `g`, covering `size` (from the origin); first
    // draws it with `drawLayer` if the cached image does not fit the size
    // and the scale `g` paints at.
    void draw (juce::Graphics& g, juce::Rectangle<int> size, const std::function<void (juce::Graphics&)>& drawLayer);

    // The next draw draws the layer afresh.
    void invalidate() { image = {}; }

private:
    juce::Image image;
    juce::Rectangle<int> cachedSize;
    float cachedScale = 0.0f;
};
