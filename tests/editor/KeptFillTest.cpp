// A kept fill put into a picture of the screen's pixels is the fill painted
// directly into it, to the bit: replacing what the picture held, as the
// spring window's glow does, or blended over a striped picture (so a pixel
// blended wrongly shows), as its vignette is; at the panel's scales, for a
// shape like the glow wherever it lands within a pixel, and filled afresh
// only when its inputs or the scale change.

#include "editor/KeptFill.h"
#include "tests/editor/PixelDifference.h"

#include <gtest/gtest.h>

namespace
{
constexpr int pictureWidth = 90;
constexpr int pictureHeight = 40;

// The picture for `area` at `scale`, striped or holding nothing, with what
// `draw` puts into it.
juce::Image paint (juce::Rectangle<float> area, float scale, bool striped,
                   const std::function<void (ScreenPixelPicture&, juce::Graphics&)>& draw)
{
    ScreenPixelPicture picture (area, scale, juce::Image::ARGB);
    juce::Graphics g (picture.image);
    g.addTransform (picture.fromCaller());

    for (int x = 0; striped && x < pictureWidth; x += 3)
    {
        g.setColour (x % 2 == 0 ? juce::Colour (0xff05080a) : juce::Colour (0xff5a6a70));
        g.fillRect (juce::Rectangle<float> ((float) x + 0.4f, 0.0f, 1.7f, (float) pictureHeight));
    }

    draw (picture, g);
    return picture.image;
}

// The spring window's glow: a radial gradient, opaque, in a rounded
// rectangle.
std::function<void (juce::Graphics&)> glowIn (juce::Rectangle<float> area, juce::Colour centre)
{
    return [=] (juce::Graphics& g)
    {
        g.setGradientFill ({ centre, area.getCentre(), juce::Colour (0xff020706), area.getBottomRight(), true });
        g.fillRoundedRectangle (area, 5.0f);
    };
}
} // namespace

TEST (KeptFillTest, EveryPaintIsTheFillPaintedDirectly)
{
    struct Paint
    {
        const char* what;
        juce::Rectangle<float> area;
        juce::Colour centre;
        float scale;
        KeptFill::Into how;
        bool fillsAfresh;
    };

    const juce::Rectangle<float> window (6.0f, 5.0f, 77.0f, 28.0f);
    const juce::Colour dim (0xff142f28), bright (0xff193b2f), shadow (0x75000000);
    constexpr auto replacing = KeptFill::Into::replacing;
    constexpr auto blendedOver = KeptFill::Into::blendedOver;

    const Paint paints[] = {
        { "first paint", window, dim, 1.0f, replacing, true },
        { "the same again", window, dim, 1.0f, replacing, false },
        { "brighter", window, bright, 1.0f, replacing, true },
        { "scale 1.5", window, bright, 1.5f, replacing, true },
        { "scale 1.5 again", window, bright, 1.5f, replacing, false },
        { "scale 2", window, bright, 2.0f, replacing, true },
        { "scale 0.75", window, bright, 0.75f, replacing, true },
        { "scale 1.25", window, bright, 1.25f, replacing, true },
        { "a third of a pixel on", window.translated (0.33f, 0.67f), bright, 1.0f, replacing, true },
        { "a third of a pixel on at 1.5", window.translated (0.33f, 0.67f), bright, 1.5f, replacing, true },
        { "a quarter of a pixel on at 2", window.translated (0.25f, 0.75f), dim, 2.0f, replacing, true },
        { "translucent, blended over", window, shadow, 1.0f, blendedOver, true },
        { "blended over again", window, shadow, 1.0f, blendedOver, false },
        { "blended over at 1.5", window.translated (0.33f, 0.67f), shadow, 1.5f, blendedOver, true },
        { "blended over at 2", window, shadow, 2.0f, blendedOver, true },
    };

    KeptFill keptFill;
    int fills = 0;

    for (const auto& p : paints)
    {
        const auto fill = glowIn (p.area, p.centre);
        const bool striped = p.how == blendedOver;
        const auto direct = paint (p.area, p.scale, striped, [&] (ScreenPixelPicture&, juce::Graphics& g) { fill (g); });
        const auto fillsBefore = fills;
        const auto kept = paint (p.area, p.scale, striped, [&] (ScreenPixelPicture& picture, juce::Graphics&)
        {
            keptFill.drawInto (picture, p.area, p.centre.getARGB(),
                               [&] (juce::Graphics& image) { ++fills; fill (image); }, p.how);
        });

        EXPECT_EQ (differingPixels (direct, kept), 0) << p.what;
        EXPECT_EQ (fills > fillsBefore, p.fillsAfresh) << p.what;
    }
}
