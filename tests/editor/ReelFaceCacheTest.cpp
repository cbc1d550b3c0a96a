// A reel's face copied from the cache looks as the face drawn directly: the
// same pixels beyond the rim's inside, and within a few levels inside it,
// at any scale and wherever the reel stands within a pixel; an image is
// drawn for each scale and position within a pixel, and only then.

#include "editor/DeckDrawing.h"
#include "editor/DeckGeometry.h"
#include "editor/ReelFaceCache.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A background with something to blend with: bands of two colours.
juce::Image background (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff294352));
    g.setColour (juce::Colour (0xffb17842));

    for (int y = 0; y < height; y += 7)
        g.fillRect (0, y, width, 2);

    return image;
}

template <typename Draw>
juce::Image drawn (float scale, Draw&& draw)
{
    auto image = background (juce::roundToInt (160.0f * scale), juce::roundToInt (160.0f * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

int largestDifference (juce::PixelARGB a, juce::PixelARGB b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

TEST (ReelFaceCache, TheCopiedFaceMatchesTheFaceDrawnDirectly)
{
    constexpr float radius = DeckGeometry::reelRadius;

    const struct
    {
        float scale;
        juce::Point<float> centre;
    } cases[] = {
        { 1.0f, { 80.0f, 80.0f } },      { 1.0f, { 80.25f, 79.5f } },    { 1.0f, { 80.37f, 80.01f } },
        { 1.5f, { 80.0f, 80.0f } },      { 1.5f, { 79.9f, 80.333f } },   { 2.0f, { 80.0f, 80.5f } },
        { 2.0f, { 80.013f, 80.47f } },   { 0.75f, { 80.4f, 80.0f } },
    };

    for (const auto& c : cases)
    {
        ReelFaceCache cache;
        const auto direct = drawn (c.scale, [&] (juce::Graphics& g) { DeckDrawing::drawReelFace (g, c.centre, radius); });
        const auto copied = drawn (c.scale, [&] (juce::Graphics& g) { cache.draw (g, c.centre, radius); });

        // Inside the rim the copy may stand up to a 32nd of a pixel off: its
        // rings' edges differ by a few levels. From the rim's inner half on
        // outwards (its soft edge over the background) every pixel is the same.
        const auto centre = c.centre * c.scale;
        const float rimInside = (radius + 2.0f) * c.scale;
        int largestInside = 0, differingOutside = 0;

        for (int y = 0; y < direct.getHeight(); ++y)
        {
            for (int x = 0; x < direct.getWidth(); ++x)
            {
                const auto difference = largestDifference (direct.getPixelAt (x, y).getPixelARGB(),
                                                           copied.getPixelAt (x, y).getPixelARGB());

                if (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (centre) < rimInside)
                    largestInside = juce::jmax (largestInside, difference);
                else
                    differingOutside += difference != 0 ? 1 : 0;
            }
        }

        const auto what = "scale " + std::to_string (c.scale) + " at " + c.centre.toString().toStdString();
        EXPECT_LE (largestInside, 8) << what;
        EXPECT_EQ (differingOutside, 0) << what;
    }
}

TEST (ReelFaceCache, AnImageIsDrawnForEachScaleAndPositionWithinAPixelAndOnlyThen)
{
    ReelFaceCache cache;
    juce::Image screen (juce::Image::ARGB, 400, 400, true);

    const auto drawAt = [&] (float scale, juce::Point<float> centre, float radius = DeckGeometry::reelRadius)
    {
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, centre, radius);
        return cache.imagesHeld();
    };

    EXPECT_EQ (drawAt (1.0f, { 80.0f, 80.0f }), 1u);
    EXPECT_EQ (drawAt (1.0f, { 83.0f, 80.0f }), 1u) << "whole pixels further: the same image";
    EXPECT_EQ (drawAt (1.0f, { 80.01f, 80.0f }), 1u) << "within the same sixteenth of a pixel";
    EXPECT_EQ (drawAt (1.0f, { 80.5f, 80.0f }), 2u) << "half a pixel further";
    EXPECT_EQ (drawAt (1.0f, { 80.5f, 80.25f }), 3u) << "and a quarter down";
    EXPECT_EQ (drawAt (2.0f, { 80.0f, 80.0f }), 4u) << "another scale";
    EXPECT_EQ (drawAt (2.0f, { 80.0f, 80.0f }, DeckGeometry::idlerRadius), 5u) << "another radius";
    EXPECT_EQ (drawAt (2.0f, { 80.0f, 80.0f }), 5u);

    // A reel drifting through every position within a pixel does not fill
    // the memory with an image for each.
    for (int step = 0; step < 256; ++step)
        drawAt (1.0f, { 80.0f + (float) (step % 16) / 16.0f, 80.0f + (float) (step / 16) / 16.0f });

    EXPECT_LT (cache.imagesHeld(), 256u);
}
} // namespace
