/*
 * Works out once how much of each screen pixel a stroked path covers, then blends that coverage in
 * any colour into a picture of the screen's pixels. The constructor strokes the path, fills the
 * outline white into a one-byte coverage image and keeps its painted runs. fillInto walks only
 * those runs, clips each to where the two images overlap, and blends in each pixel the shade that
 * shadesOf gives for its coverage level. Both pictures must share coordinates and scale.
 */
#include "editor/CoverageMask.h"

#include "editor/PixelBlend.h"

std::array<juce::uint32, 256> CoverageMask::shadesOf (juce::Colour colour)
{
    const auto pixel = colour.getPixelARGB();
    std::array<juce::uint32, 256> shades {};

    // Levels 0 to 254 scale the even and odd bytes of the pixel two components at a time by level
    // / 256. For example, level 128 halves each component, so an alpha of 255 becomes 127.
    for (juce::uint32 level = 0; level < 255; ++level)
        shades[level] = (((level * pixel.getEvenBytes()) >> 8) & 0x00ff00ffu)
                        | ((((level * pixel.getOddBytes()) >> 8) & 0x00ff00ffu) << 8);

    // Full cover takes the colour exactly, rather than scaling it by 255 / 256 and losing one
    // step.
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

    {
        // White on nothing leaves the coverage itself in each pixel.
        juce::Graphics g (coverage.image);
        g.addTransform (coverage.fromCaller());
        g.setColour (juce::Colours::white);
        g.fillPath (outline);
    }

    covered = coverage.paintedRuns();
}

void CoverageMask::fillInto (ScreenPixelPicture& picture, juce::Colour colour) const
{
    jassert (fits (picture.scale));
    const auto shades = shadesOf (colour);
    // Adding shift moves a point from the mask's pixels to the target's. `inside` is the overlap
    // of the two images in the target's pixels.
    const auto shift = coverage.getOrigin() - picture.getOrigin();
    const auto inside = picture.image.getBounds().getIntersection (coverage.image.getBounds() + shift);

    const juce::Image::BitmapData levels (coverage.image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixels (picture.image, juce::Image::BitmapData::readWrite);
    jassert (levels.pixelStride == 1 && pixels.pixelStride == 4);

    for (const auto& run : covered)
    {
        const auto y = run.y + shift.y;
        const auto left = juce::jmax (run.left + shift.x, inside.getX());
        const auto right = juce::jmin (run.right + shift.x, inside.getRight());

        if (y < inside.getY() || y >= inside.getBottom() || left >= right)
            continue;

        // The runs are kept in the mask's own pixels, so the level is read at the unshifted x and
        // at run.y.
        const auto* level = levels.getPixelPointer (left - shift.x, run.y);
        auto* pixel = PixelBlend::pixelAt (pixels, left, y);

        for (int x = left; x < right; ++x, ++level, ++pixel)
            *pixel = PixelBlend::over (*pixel, shades[*level]);
    }
}
