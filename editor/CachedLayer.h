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
    // Whether the layer paints every pixel with opaque paint before anything
    // else. An opaque layer is kept without an alpha channel and copied by
    // setting the pixels beneath it, several times cheaper than blending
    // them; a layer that leaves any pixel uncovered or translucent must say
    // so, or the pixels it leaves would come out black.
    enum class Coverage
    {
        translucentInPlaces,
        opaqueEverywhere
    };

    explicit CachedLayer (Coverage kept = Coverage::translucentInPlaces) : coverage (kept) {}

    // Copies the layer onto `g`, covering `size` (from the origin); first
    // draws it with `drawLayer` if the cached image does not fit the size
    // and the scale `g` paints at.
    void draw (juce::Graphics& g, juce::Rectangle<int> size, const std::function<void (juce::Graphics&)>& drawLayer);

    // The next draw draws the layer afresh.
    void invalidate() { image = {}; }

private:
    const Coverage coverage;
    juce::Image image;
    juce::Rectangle<int> cachedSize;
    float cachedScale = 0.0f;
};
