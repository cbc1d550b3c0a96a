#include "editor/CachedLayer.h"

void CachedLayer::draw (juce::Graphics& g, juce::Rectangle<int> size,
                        const std::function<void (juce::Graphics&)>& drawLayer)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = (size.toFloat() * scale).getSmallestIntegerContainer();

    if (image.isNull() || size != cachedSize || scale != cachedScale)
    {
        // An opaque layer's image starts black, a translucent one's clear:
        // under opaque paint either gives the same pixels.
        const auto format = coverage == Coverage::opaqueEverywhere ? juce::Image::RGB : juce::Image::ARGB;
        image = juce::Image (format, juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()), true);
        cachedSize = size;
        cachedScale = scale;

        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (scale));
        drawLayer (layer);
    }

    // Back from the screen's pixels to the panel's: the whole transform is
    // then the identity, and the image is copied pixel for pixel.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) size.getWidth() / (float) image.getWidth(),
                                                                 (float) size.getHeight() / (float) image.getHeight()));
}
