// The cached layer: drawn once per size and scale, and copied onto the
// picture pixel for pixel, so a panel painted through it is the panel
// painted directly, whether it is kept with an alpha channel or (opaque)
// without.

#include "editor/CachedLayer.h"

#include <gtest/gtest.h>

namespace
{
// Shapes whose edges fall between pixels at every scale.
void drawShapes (juce::Graphics& g)
{
    g.setGradientFill ({ juce::Colour (0xff203040), 0.0f, 0.0f, juce::Colour (0xffa0b0c0), 37.0f, 29.0f, false });
    g.fillAll();
    g.setColour (juce::Colour (0xc0f0e0d0));
    g.fillEllipse (3.3f, 4.7f, 21.9f, 13.1f);
    // The fractional line width and end points leave partly covered, antialiased pixels along the
    // line at every scale tested.
    g.drawLine (1.0f, 27.5f, 36.2f, 2.4f, 1.3f);
}

// The same shapes on a background that leaves a corner clear and another
// half see-through.
void drawShapesWithGaps (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x80405060));
    g.fillRect (20.5f, 0.0f, 17.5f, 15.2f);
    g.setColour (juce::Colour (0xff102030));
    g.fillRect (0.0f, 15.2f, 38.0f, 14.8f);
    g.setColour (juce::Colour (0xc0f0e0d0));
    g.fillEllipse (3.3f, 4.7f, 21.9f, 13.1f);
    g.drawLine (1.0f, 27.5f, 36.2f, 2.4f, 1.3f);
}


// The picture is the 38 by 30 panel at the given scale, rounded to whole pixels (57 by 45 at 1.5),
// and starts fully transparent. The scale is applied as a transform, so draw works in panel units.
juce::Image paint (float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image picture (juce::Image::ARGB, juce::roundToInt (38.0f * scale), juce::roundToInt (30.0f * scale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return picture;
}

// The comparison is exact, with no tolerance: any difference from resampling or blending fails,
// and pictures of different sizes never match.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

// The steps show that the cache keeps one entry only. Going back from scale 2 to 1 draws again
// (the third draw), and so does a width of 37 at an unchanged scale.
TEST (CachedLayerTest, DrawnOncePerSizeAndScale)
{
    CachedLayer layer;
    int draws = 0;
    const auto countingDraw = [&] (juce::Graphics& g) { ++draws; drawShapes (g); };
    const juce::Rectangle<int> size (38, 30);

    struct Step
    {
        float scale;
        juce::Rectangle<int> size;
        int drawsAfter;
    };

    const Step steps[] = {
        { 1.0f, size, 1 }, { 1.0f, size, 1 }, { 2.0f, size, 2 }, { 2.0f, size, 2 },
        { 1.0f, size, 3 }, { 1.0f, size.withWidth (37), 4 },
    };

    for (const auto& step : steps)
    {
        paint (step.scale, [&] (juce::Graphics& g) { layer.draw (g, step.size, countingDraw); });
        EXPECT_EQ (draws, step.drawsAfter) << "scale " << step.scale << ", width " << step.size.getWidth();
    }

    // Invalidating forces a redraw even though the size and scale match the last draw.
    layer.invalidate();
    paint (1.0f, [&] (juce::Graphics& g) { layer.draw (g, size.withWidth (37), countingDraw); });
    EXPECT_EQ (draws, 5);
}

TEST (CachedLayerTest, CopiesTheLayerPixelForPixel)
{
    struct Case
    {
        const char* layer;
        void (*drawLayer) (juce::Graphics&);
        CachedLayer::Coverage coverage;
        juce::Colour pictureBefore;   // an opaque layer replaces whatever was there
    };

    // The opaque cases paint over an opaque background to check that it is fully replaced. The
    // gaps case starts from a default, fully transparent colour, so clear and half-clear pixels
    // keep their alpha.
    const Case cases[] = {
        { "opaque, kept without alpha", drawShapes, CachedLayer::Coverage::opaqueEverywhere, juce::Colour (0xff7f1f5f) },
        { "opaque, kept with alpha", drawShapes, CachedLayer::Coverage::translucentInPlaces, juce::Colour (0xff7f1f5f) },
        { "with gaps, kept with alpha", drawShapesWithGaps, CachedLayer::Coverage::translucentInPlaces, {} },
    };

    for (const auto& c : cases)
    {
        for (const float scale : { 1.0f, 1.5f, 2.0f })
        {
            // A fresh layer for each case and scale makes the first draw through it a real draw
            // (cold) and the second a copy from the cache (warm).
            CachedLayer layer (c.coverage);
            const auto onBackground = [&] (const std::function<void (juce::Graphics&)>& draw)
            {
                return paint (scale, [&] (juce::Graphics& g) { g.fillAll (c.pictureBefore); draw (g); });
            };

            const auto direct = onBackground (c.drawLayer);
            const auto cold = onBackground ([&] (juce::Graphics& g) { layer.draw (g, { 38, 30 }, c.drawLayer); });
            const auto warm = onBackground ([&] (juce::Graphics& g) { layer.draw (g, { 38, 30 }, c.drawLayer); });

            EXPECT_TRUE (samePixels (direct, cold)) << c.layer << ", scale " << scale;
            EXPECT_TRUE (samePixels (direct, warm)) << c.layer << ", scale " << scale;
        }
    }
}

TEST (CachedLayerTest, CopiesOnlyWithinTheClip)
{
    CachedLayer layer;
    const auto clipped = paint (1.0f, [&] (juce::Graphics& g)
    {
        g.reduceClipRegion (10, 10, 5, 5);
        layer.draw (g, { 38, 30 }, drawShapes);
    });

    // Outside the 5 by 5 clip the picture stays transparent; inside it, the pixels match a direct
    // paint.
    EXPECT_EQ (clipped.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (clipped.getPixelAt (12, 12), paint (1.0f, drawShapes).getPixelAt (12, 12));
}
