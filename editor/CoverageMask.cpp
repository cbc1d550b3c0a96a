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

CoverageMask::CoverageMask (const juce::Path& path, const juce::PathStrokeType& stroke, float scale)
{
    // Stroked as Graphics::strokePath strokes at this scale: as finely as
    // the screen's pixels ask for.
    juce::Path outline;
    stroke.createStrokedPath (outline, path, {}, scale);

    coverage = ScreenPixelPicture (outline.getBounds(), scale, juce::Image::SingleChannel);
    painted = juce::Image (juce::Image::ARGB, coverage.image.getWidth(), coverage.image.getHeight(), true,
                           juce::SoftwareImageType());

    // White on nothing leaves the coverage itself in each pixel.
    juce::Graphics g (coverage.image);
    g.addTransform (coverage.fromCaller());
    g.setColour (juce::Colours::white);
    g.fillPath (outline);
}

bool CoverageMask::fits (juce::Graphics& g) const
{
    return coverage.image.isValid() && g.getInternalContext().getPhysicalPixelScaleFactor() == coverage.scale;
}

void CoverageMask::fill (juce::Graphics& g, juce::Colour colour)
{
    const auto shades = shadesOf (colour);

    {
        const juce::Image::BitmapData levels (coverage.image, juce::Image::BitmapData::readOnly);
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

    coverage.copyOnto (g, painted);
}
