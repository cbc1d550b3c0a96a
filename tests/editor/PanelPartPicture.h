#pragma once

#include "editor/PanelPart.h"

#include <cmath>

// A part of the panel painted as the panel paints it, at a scale: its static
// layer (which the panel keeps in its cached face), then the part with its
// children, clipped to its bounds. The picture covers the part's bounds;
// colours are read at panel points.
struct PanelPartPicture
{
    PanelPartPicture (PanelPart& part, float pictureScale)
        : origin (part.getPosition()), scale (pictureScale),
          image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) part.getWidth() * scale)),
                 juce::jmax (1, juce::roundToInt ((float) part.getHeight() * scale)), true)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setOrigin (-origin);
        part.paintStaticLayer (g);

        if (g.reduceClipRegion (part.getBounds()))
        {
            g.setOrigin (origin);
            part.paintEntireComponent (g, true);
        }
    }

    // The pixel holding panel point p.
    juce::Colour at (juce::Point<float> p) const
    {
        return image.getPixelAt ((int) std::floor ((p.x - (float) origin.x) * scale),
                                 (int) std::floor ((p.y - (float) origin.y) * scale));
    }

    juce::Point<int> origin;
    float scale;
    juce::Image image;
};
