#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Painting helpers that change what is drawn nowhere, only how much work a
// repaint of a few small regions costs. JUCE builds every shape over the
// bounding box of the whole clip; an animation tick repaints four regions far
// apart, so without these every small disc would be rasterised over most of
// the panel's height.
namespace ClippedDrawing
{
    // Runs `draw` with the clip narrowed to `area`, which must hold all that
    // `draw` puts on the picture, and not at all when `area` lies outside the
    // region being repainted.
    template <typename Draw>
    void within (juce::Graphics& g, juce::Rectangle<float> area, Draw&& draw)
    {
        const auto pixels = area.getSmallestIntegerContainer();

        if (! g.clipRegionIntersects (pixels))
            return;

        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (pixels);
        draw();
    }

    // The whole pixels inside `area`, less one pixel all round.
    inline juce::Rectangle<int> wellInside (juce::Rectangle<float> area)
    {
        return juce::Rectangle<int>::leftTopRightBottom (
            (int) std::ceil (area.getX()) + 1, (int) std::ceil (area.getY()) + 1,
            (int) std::floor (area.getRight()) - 1, (int) std::floor (area.getBottom()) - 1);
    }

    // Leaves out of the clip the inside of an opaque rounded rectangle that a
    // later step fills, so the layers it hides are not painted underneath it.
    // What is left out keeps a pixel clear of the corners and the edges, so
    // the fill covers it completely at any scale.
    inline void excludeCoveredBy (juce::Graphics& g, juce::Rectangle<float> opaque, float cornerSize)
    {
        for (const auto inside : { wellInside (opaque.reduced (cornerSize, 0.0f)),
                                   wellInside (opaque.reduced (0.0f, cornerSize)) })
            if (! inside.isEmpty())
                g.excludeClipRegion (inside);
    }
}
