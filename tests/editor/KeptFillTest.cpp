// A kept fill is the fill painted directly, to the bit: over a striped
// picture (so a pixel blended wrongly shows), at the panel's scales, for a
// shape like the spring window's glow wherever it lands within a pixel, and
// filled afresh only when its inputs or the scale change.

#include "editor/KeptFill.h"
#include "tests/editor/PixelDifference.h"

#include <gtest/gtest.h>

namespace
{
constexpr int pictureWidth = 90;
constexpr int pictureHeight = 40;

juce::Image paint (float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image picture (juce::Image::ARGB, (int) std::ceil ((float) pictureWidth * scale),
                         (int) std::ceil ((float) pictureHeight * scale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (int x = 0; x < pictureWidth; x += 3)
    {
        g.setColour (x % 2 == 0 ? juce::Colour (0xff05080a) : juce::Colour (0xff5a6a70));
        g.fillRect (juce::Rectangle<float> ((float) x + 0.4f, 0.0f, 1.7f, (float) pictureHeight));
    }

    draw (g);
    return picture;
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
        bool fillsAfresh;
    };

    const juce::Rectangle<float> window (6.0f, 5.0f, 77.0f, 28.0f);
    const juce::Colour dim (0xff142f28), bright (0xff193b2f);

    const Paint paints[] = {
        { "first paint", window, dim, 1.0f, true },
        { "the same again", window, dim, 1.0f, false },
        { "brighter", window, bright, 1.0f, true },
        { "scale 1.5", window, bright, 1.5f, true },
        { "scale 1.5 again", window, bright, 1.5f, false },
        { "scale 2", window, bright, 2.0f, true },
        { "scale 0.75", window, bright, 0.75f, true },
        { "scale 1.25", window, bright, 1.25f, true },
        { "a third of a pixel on", window.translated (0.33f, 0.67f), bright, 1.0f, true },
        { "a third of a pixel on at 1.5", window.translated (0.33f, 0.67f), bright, 1.5f, true },
        { "a quarter of a pixel on at 2", window.translated (0.25f, 0.75f), dim, 2.0f, true },
    };

    KeptFill kept;
    int fills = 0;

    for (const auto& p : paints)
    {
        const auto fill = glowIn (p.area, p.centre);
        const auto direct = paint (p.scale, fill);
        const auto fillsBefore = fills;
        const auto copied = paint (p.scale, [&] (juce::Graphics& g)
        {
            kept.draw (g, p.area, p.centre.getARGB(), [&] (juce::Graphics& image) { ++fills; fill (image); });
        });

        EXPECT_EQ (differingPixels (direct, copied), 0) << p.what;
        EXPECT_EQ (fills > fillsBefore, p.fillsAfresh) << p.what;
    }
}
