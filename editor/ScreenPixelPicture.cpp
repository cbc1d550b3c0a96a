/*
 * Builds a cleared software image that covers a caller-space area at screen-pixel scale, and lists
 * the non-empty pixel runs of what is painted into it. The constructor fixes the image's size and
 * its integer origin. fromCaller maps caller coordinates into image pixels by scaling and then
 * subtracting that origin. copyOnto applies the inverse mapping, plus an optional whole-pixel
 * shift, so whatever is painted through fromCaller comes back where it was drawn.
 */
#include "editor/ScreenPixelPicture.h"

#include <algorithm>

ScreenPixelPicture::ScreenPixelPicture (juce::Rectangle<float> area, float pictureScale, juce::Image::PixelFormat format)
    : scale (pictureScale)
{
    // For example, area (10.2, 5, 20, 8) at scale 2 becomes (20.4, 10, 40, 16). Its integer
    // container is x 20..61, y 10..26, which expands to x 19, y 9, 43 × 18.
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
    // Full opacity means the picture's own alpha alone decides the blend, whatever opacity the
    // caller had set. The saved state restores it afterwards.
    g.setOpacity (1.0f);
    // This is the inverse of fromCaller, with the corner moved by shift. At scale 2, a shift of
    // (1, 0) moves the picture half a caller unit.
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale)
                                         .translated ((float) corner.x / scale, (float) corner.y / scale));
}

std::vector<ScreenPixelPicture::Run> ScreenPixelPicture::paintedRuns() const
{
    std::vector<Run> runs;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    const auto painted = [&pixels] (int x, int y)
    {
        const auto* pixel = pixels.getPixelPointer (x, y);
        // A pixel counts as painted if any of its bytes is nonzero, so only an all-zero pixel is
        // skipped.
        return std::any_of (pixel, pixel + pixels.pixelStride, [] (juce::uint8 byte) { return byte != 0; });
    };

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width;)
        {
            if (! painted (x, y))
            {
                ++x;
                continue;
            }

            const int left = x;

            while (x < pixels.width && painted (x, y))
                ++x;

            // right is exclusive. For example, painted pixels 3, 4 and 5 give the run { y, 3, 6 }.
            runs.push_back ({ y, left, x });
        }
    }

    return runs;
}
