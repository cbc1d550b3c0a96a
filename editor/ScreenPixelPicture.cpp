#include "editor/ScreenPixelPicture.h"

ScreenPixelPicture::ScreenPixelPicture (juce::Rectangle<float> area, float pictureScale, juce::Image::PixelFormat format)
    : scale (pictureScale)
{
    const auto pixels = area.transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer().expanded (1);
    origin = pixels.getPosition();
    image = juce::Image (format, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
}

juce::AffineTransform ScreenPixelPicture::fromCaller() const
{
    return juce::AffineTransform::scale (scale).translated ((float) -origin.x, (float) -origin.y);
}

void ScreenPixelPicture::copyOnto (juce::Graphics& g, const juce::Image& picture, juce::Point<int> shift) const
{
    const auto corner = origin + shift;
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale)
                                         .translated ((float) corner.x / scale, (float) corner.y / scale));
}
