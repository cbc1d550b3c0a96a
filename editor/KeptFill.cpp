/*
 * Paints a fill once into its own screen-pixel image and reuses it. drawInto calls keep, which
 * repaints only when the area, scale or inputs changed and then records the painted runs. drawInto
 * then either copies the kept rows whole or blends just those runs over the picture.
 */
#include "editor/KeptFill.h"

#include "editor/PixelBlend.h"

#include <cstring>

void KeptFill::drawInto (ScreenPixelPicture& picture, juce::Rectangle<float> area, juce::uint64 inputs,
                         const std::function<void (juce::Graphics&)>& fill, Into how)
{
    keep (area, picture.scale, inputs, fill);
    // Rows and columns are matched by index, so both images must share their origin and size.
    jassert (filled.getOrigin() == picture.getOrigin() && filled.image.getBounds() == picture.image.getBounds());

    const juce::Image::BitmapData from (filled.image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (picture.image, juce::Image::BitmapData::readWrite);

    if (how == Into::replacing)
    {
        for (int y = 0; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (to.width * to.pixelStride));

        return;
    }

    for (const auto& run : painted)
    {
        const auto* above = PixelBlend::pixelAt (from, 0, run.y);
        auto* below = PixelBlend::pixelAt (to, 0, run.y);

        for (int x = run.left; x < run.right; ++x)
            below[x] = PixelBlend::over (below[x], above[x]);
    }
}

void KeptFill::keep (juce::Rectangle<float> area, float scale, juce::uint64 inputs,
                     const std::function<void (juce::Graphics&)>& fill)
{
    // An image that is not yet valid always forces a fill, whatever the inputs are.
    if (filled.image.isValid() && scale == filled.scale && inputs == filledInputs && area == filledArea)
        return;

    filled = ScreenPixelPicture (area, scale, juce::Image::ARGB);
    filledInputs = inputs;
    filledArea = area;

    {
        // The Graphics is scoped so that it is gone before paintedRuns reads the image.
        juce::Graphics image (filled.image);
        image.addTransform (filled.fromCaller());
        fill (image);
    }

    painted = filled.paintedRuns();
}
