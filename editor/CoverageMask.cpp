#include "editor/CoverageMask.h"

#include "editor/PixelBlend.h"

std::array<juce::uint32, 256> CoverageMask::shadesOf (juce::Colour colour)
{
    const auto pixel = colour.getPixelARGB();
    std::array<juce::uint32, 256> shades {};

    for (juce::uint32 level = 0; level < 255; ++level)
        shades[level] = (((level * pixel.getEvenBytes()) >> 8) & 0x00ff00ffu)
                        | ((((level * pixel.getOddBytes()) >> 8) & 0x00ff00ffu) << 8);

    shades[255] = pixel.getNativeARGB();
    return shades;
}

CoverageMask::CoverageMask (const juce::Path& path, const juce::PathStrokeType& stroke, float scale)
{
    // Stroked as Graphics::strokePath strokes at this scale: as finely as
    // the screen's pixels ask for.
    juce::Path outline;
    stroke.createStrokedPath (outline, path, {}, scale);

    coverage = ScreenPixelPicture (outline.getBounds(), scale, juce::Image::SingleChannel);

    // White on nothing leaves the coverage itself in each pixel.
    juce::Graphics g (coverage.image);
    g.addTransform (coverage.fromCaller());
    g.setColour (juce::Colours::white);
    g.fillPath (outline);
}

void CoverageMask::fillInto (ScreenPixelPicture& picture, juce::Colour colour) const
{
    jassert (fits (picture.scale));
    const auto shades = shadesOf (colour);
    const auto shift = coverage.getOrigin() - picture.getOrigin();
    const auto inside = picture.image.getBounds().getIntersection (coverage.image.getBounds() + shift);

    const juce::Image::BitmapData levels (coverage.image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixels (picture.image, juce::Image::BitmapData::readWrite);
    jassert (levels.pixelStride == 1 && pixels.pixelStride == 4);

    for (int y = inside.getY(); y < inside.getBottom(); ++y)
    {
        const auto* level = levels.getPixelPointer (inside.getX() - shift.x, y - shift.y);
        auto* pixel = PixelBlend::pixelAt (pixels, inside.getX(), y);

        for (int x = inside.getX(); x < inside.getRight(); ++x, ++level, ++pixel)
            if (*level != 0)
                *pixel = PixelBlend::over (*pixel, shades[*level]);
    }
}
