// A spring's strokes blended from their kept coverage are the strokes drawn
// directly, however the wave, the glow and the scale change from one paint
// to the next: a wave that held its shape since the paint before comes from
// its whole coverage, worked out afresh for a new wave or a new scale and
// reused, in the new colours, for a new glow only, to 1 level; a wave new at
// this paint is put together from kept columns, within the few levels its
// rounding to a sixteenth of a pixel allows.

#include "editor/SpringStrokes.h"

#include "tests/editor/ColourAssertions.h"

#include <gtest/gtest.h>

namespace
{
// A window-sized piece of panel, the spring across it.
constexpr int pictureWidth = 140;
constexpr int pictureHeight = 26;

SpringWave wave (float amplitude, float phase)
{
    return { 12.7f, amplitude, phase, 6.3f, 131.0f };
}

// The piece of panel in the screen's pixels, over the window's dark glow,
// with what `draw` blends or paints into it.
juce::Image paint (float scale, const std::function<void (ScreenPixelPicture&, juce::Graphics&)>& draw)
{
    ScreenPixelPicture picture ({ 0.0f, 0.0f, (float) pictureWidth, (float) pictureHeight }, scale, juce::Image::ARGB);
    juce::Graphics g (picture.image);
    g.addTransform (picture.fromCaller());
    g.fillAll (juce::Colour (0xff102822));
    draw (picture, g);
    return picture.image;
}

// How many pixels differ, and by how much at most on any channel.
struct Difference
{
    int pixels = 0;
    int most = 0;
};

Difference differenceBetween (const juce::Image& a, const juce::Image& b)
{
    Difference difference;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            const int most = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });

            if (most > 0)
            {
                ++difference.pixels;
                difference.most = std::max (difference.most, most);
            }
        }

    return difference;
}

struct Paint
{
    const char* what;
    SpringWave wave;
    float level;   // the output level the glow is read at
    float phase;   // the spring phase the glow is read at
    float light;   // the tank's light
    float scale;
};
} // namespace

// Each step is painted twice with the same strokes, one step after another,
// as a window paints at every tick: a shape that has held since the paint
// before is painted from its coverage.
TEST (SpringStrokesTest, EveryPaintIsTheStrokesDrawnDirectly)
{
    const Paint paints[] = {
        { "first paint", wave (3.3f, 0.0f), 0.0f, 0.0f, 1.0f, 1.0f },
        { "same wave, brighter glow", wave (3.3f, 0.0f), 0.0f, 0.25f, 1.0f, 1.0f },
        { "swelled wave", wave (4.4f, 0.0f), 0.6f, 0.25f, 1.0f, 1.0f },
        { "running wave", wave (4.4f, 1.9f), 0.6f, 0.25f, 1.0f, 1.0f },
        { "twice the scale", wave (4.4f, 1.9f), 0.6f, 0.5f, 1.0f, 2.0f },
        { "one and a half", wave (4.4f, 1.9f), 0.6f, 0.5f, 1.0f, 1.5f },
        { "back at rest", wave (3.3f, 0.0f), 0.0f, 0.75f, 1.0f, 1.5f },
        { "dark tank", wave (3.3f, 0.0f), 0.0f, 0.75f, 0.0f, 1.0f },
    };

    SpringStrokes strokes;
    WaveColumns columns;

    for (const auto& step : paints)
        for (const bool held : { false, true })
        {
            SCOPED_TRACE (juce::String (step.what) + (held ? ", second" : ", first") + " paint");
            const auto glow = InstrumentReadings::springGlow (step.level, step.phase, 0.6f, step.light);

            const auto kept = paint (step.scale, [&] (ScreenPixelPicture& picture, juce::Graphics& g)
                                     { strokes.drawInto (picture, g, step.wave, glow, columns); });
            const auto direct = paint (step.scale, [&] (ScreenPixelPicture&, juce::Graphics& g)
                                       { SpringStrokes::drawDirectly (g, step.wave, glow); });

            const auto difference = differenceBetween (kept, direct);

            if (held)
            {
                // Where stroking blends a run of equally covered pixels at
                // once, it rounds differently: a few pixels, by 1.
                EXPECT_LE (difference.most, 1);
                EXPECT_LE (difference.pixels, kept.getWidth() / 20) << difference.pixels << " pixels differ";
            }
            else
            {
                EXPECT_LE (difference.most, 24);
            }
        }
}
