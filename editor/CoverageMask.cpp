#include "editor/CoverageMask.h"

#include <array>

namespace
{
// The premultiplied colour as the renderer blends it into a pixel it
// covers by `level` of 255: each component scaled by level / 256, and at
// full cover the colour itself.
std::array<juce::uint32, 256> shadesOf (juce::Colour colour)
{
    const auto pixel = colour.getPixelARGB();
    std::array<juce::uint32, 256> shades {};

    for (juce::uint32 level = 0; level < 255; ++level)
        shades[level] = (((level * pixel.getEvenBytes()) >> 8) & 0x00ff00ffu)
                        | ((((level * pixel.getOddBytes()) >> 8) & 0x00ff00ffu) << 8);

    shades[255] = pixel.getNativeARGB();
    return shades;
}
} // namespace

CoverageMask::CoverageMask (const juce::Path& path, const juce::PathStrokeType& stroke, float maskScale)
    : scale (maskScale)
{
    // Stroked as Graphics::strokePath strokes at this scale: as finely as
    // the screen's pixels ask for.
    juce::Path outline;
    stroke.createStrokedPath (outline, path, {}, scale);

    // A pixel of margin all round: the renderer blends the first pixel of
    // each row of an image differently, and there the coverage is nothing.
    const auto toPixels = juce::AffineTransform::scale (scale);
    const auto pixels = outline.getBoundsTransformed (toPixels).getSmallestIntegerContainer().expanded (1);
    origin = pixels.getPosition();
    coverage = juce::Image (juce::Image::SingleChannel, pixels.getWidth(), pixels.getHeight(), true,
                            juce::SoftwareImageType());
    painted = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());

    // Moving the outline by whole pixels leaves every pixel's coverage as
    // it is; white on nothing leaves the coverage itself in each pixel.
    juce::Graphics g (coverage);
    g.addTransform (toPixels.translated ((float) -origin.x, (float) -origin.y));
    g.setColour (juce::Colours::white);
    g.fillPath (outline);
}

bool CoverageMask::fits (juce::Graphics& g) const
{
    return coverage.isValid() && g.getInternalContext().getPhysicalPixelScaleFactor() == scale;
}

void CoverageMask::fill (juce::Graphics& g, juce::Colour colour)
{
    const auto shades = shadesOf (colour);

    {
        const juce::Image::BitmapData levels (coverage, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixels (painted, juce::Image::BitmapData::writeOnly);
        jassert (levels.pixelStride == 1 && pixels.pixelStride == 4);

        for (int y = 0; y < levels.height; ++y)
        {
            const auto* level = levels.getLinePointer (y);
            auto* pixel = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));

            for (int x = 0; x < levels.width; ++x)
                pixel[x] = shades[level[x]];
        }
    }

    // Back from the screen's pixels to the caller's coordinates: the whole
    // transform is then a move by whole pixels, and the painted pixels are
    // blended over what lies below as they are.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (painted, juce::AffineTransform::scale (1.0f / scale)
                                         .translated ((float) origin.x / scale, (float) origin.y / scale));
}
