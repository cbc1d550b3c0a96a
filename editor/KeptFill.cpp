#include "editor/KeptFill.h"

#include "editor/CoverageMask.h"

void KeptFill::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 inputs,
                     const std::function<void (juce::Graphics&)>& fill)
{
    const auto screenScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! CoverageMask::canFillAt (screenScale))
    {
        fill (g);
        return;
    }

    if (filled.isNull() || screenScale != scale || inputs != filledInputs || area != filledArea)
    {
        // A pixel of nothing all round, so no edge of the shape meets the
        // image's own edge.
        const auto toPixels = juce::AffineTransform::scale (screenScale);
        const auto pixels = area.transformedBy (toPixels).getSmallestIntegerContainer().expanded (1);
        origin = pixels.getPosition();
        filled = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true,
                              juce::SoftwareImageType());
        scale = screenScale;
        filledInputs = inputs;
        filledArea = area;

        // Moved by whole pixels only, the shape covers each pixel as it
        // does on the screen.
        juce::Graphics image (filled);
        image.addTransform (toPixels.translated ((float) -origin.x, (float) -origin.y));
        fill (image);
    }

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (filled, juce::AffineTransform::scale (1.0f / scale)
                                        .translated ((float) origin.x / scale, (float) origin.y / scale));
}
