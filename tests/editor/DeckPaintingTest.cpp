// Pixel probes of the painted panel at points whose colour the design fixes,
// the meters' needles as drawn, and painting at sizes below the margins.

#include "tests/editor/ColourAssertions.h"
#include "tests/editor/EditorTestFixture.h"

#include "editor/PanelDrawing.h"

#include <cmath>
#include <limits>

namespace
{
// Probes are taken from a picture painted at three times the panel's size, so
// that thin lines and small discs have pixels they cover completely.
constexpr float probeScale = 3.0f;

// The colour a linear gradient from `from` at p1 to `to` at p2 has at p.
juce::Colour linearGradientAt (juce::Colour from, juce::Point<float> p1, juce::Colour to, juce::Point<float> p2,
                               juce::Point<float> p)
{
    const auto d = p2 - p1;
    const float t = ((p - p1).x * d.x + (p - p1).y * d.y) / (d.x * d.x + d.y * d.y);
    return from.interpolatedWith (to, juce::jlimit (0.0f, 1.0f, t));
}

class DeckPaintingTest : public EditorTest
{
protected:
    void SetUp() override { openEditor(); }

    // The whole panel with its parts and controls.
    juce::Image paintPanel (float scale = probeScale)
    {
        const int w = juce::jmax (1, juce::roundToInt ((float) editor->getWidth() * scale));
        const int h = juce::jmax (1, juce::roundToInt ((float) editor->getHeight() * scale));
        juce::Image picture (juce::Image::ARGB, w, h, true);
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, true);
        return picture;
    }

    // The pixel holding panel point p in a picture painted at probeScale.
    static juce::Colour at (const juce::Image& picture, juce::Point<float> p)
    {
        return picture.getPixelAt ((int) std::floor (p.x * probeScale), (int) std::floor (p.y * probeScale));
    }
};

TEST_F (DeckPaintingTest, FixedColoursShowWhereTheDesignPutsThem)
{
    const auto picture = paintPanel();
    const auto [recordHead, playbackHead] = editor->getTapeHeadBounds();

    const struct
    {
        const char* what;
        juce::Point<float> where;
        juce::Colour colour;
        int tolerance;
    } probes[] = {
        { "left reel hub pin", { 236.0f, 157.0f }, juce::Colour (0xff263c4a), 1 },
        { "right reel hub pin", { 524.0f, 157.0f }, juce::Colour (0xff263c4a), 1 },
        { "record head lamp", { recordHead.getCentreX(), recordHead.getBottom() - 4.2f }, juce::Colour (0xffae693f), 1 },
        { "playback head lamp", { playbackHead.getCentreX(), playbackHead.getBottom() - 4.2f },
          juce::Colour (0xff5ea699), 1 },
        { "panel screw socket", { 24.2f, 29.2f }, juce::Colour (0xff080d11), 1 },
        { "panel screw head", { 29.1f, 29.1f },
          linearGradientAt (juce::Colour (0xffe0e3e1), { 25.0f, 25.0f }, juce::Colour (0xff4c5a61), { 33.0f, 33.0f },
                            { 29.17f, 29.17f }), 4 },
        { "tank screw socket", { 45.0f - 4.8f, 581.2f }, juce::Colour (0xff080d11), 1 },
        { "spring window frame", { 171.5f, 604.0f }, juce::Colour (0xff05080a), 0 },
        // The top-right tank screw sits below the window, clear of its frame.
        { "spring window frame's top-right corner", { 710.5f, 581.0f }, juce::Colour (0xff05080a), 0 },
        { "tank screw below the window", { 715.0f - 4.8f, 641.2f }, juce::Colour (0xff080d11), 1 },
        { "window corner", { 2.0f, 2.0f }, juce::Colour (0xff080d12), 0 },
    };

    for (const auto& probe : probes)
        EXPECT_TRUE (colourNear (at (picture, probe.where), probe.colour, probe.tolerance)) << probe.what;

    // Every pixel is painted: nothing is left out under the parts drawn on top.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    int unpainted = 0;

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 255)
                ++unpainted;

    EXPECT_EQ (unpainted, 0);
}

TEST_F (DeckPaintingTest, TitlePlateCarriesTheProductNameInItsInk)
{
    const auto picture = paintPanel();
    const juce::Colour ink (0xff172936);
    int inked = 0;

    // "OMBREVANE" is centred in (203, 24, 354, 44).
    for (int y = (int) (24 * probeScale); y < (int) (68 * probeScale); ++y)
        for (int x = (int) (203 * probeScale); x < (int) (557 * probeScale); ++x)
            if (colourNear (picture.getPixelAt (x, y), ink, 2))
                ++inked;

    // Bold 30 px capitals cover well over a thousand pixels at this scale.
    EXPECT_GT (inked, 1000);
}

// The bare panel (its background, gradient and grooves) drawn at a size.
juce::Image paintBarePanel (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (picture);
    PanelDrawing::drawPanel (g, (float) width, (float) height);
    return picture;
}

TEST_F (DeckPaintingTest, SizesBelowTheMarginsDrawOnlyTheBackground)
{
    const juce::Colour background (0xff080d12);

    const struct
    {
        int width;
        int height;
        juce::Rectangle<int> backgroundOnly;
    } cases[] = {
        { 20, 20, { 0, 0, 20, 20 } },
        { 31, 31, { 0, 0, 22, 22 } },
        // Tall and narrow: the hairline rows exist but have no length.
        { 30, 300, { 0, 100, 22, 160 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto picture = paintBarePanel (c.width, c.height);

        for (int y = c.backgroundOnly.getY(); y < c.backgroundOnly.getBottom(); ++y)
            for (int x = c.backgroundOnly.getX(); x < c.backgroundOnly.getRight(); ++x)
                ASSERT_EQ (picture.getPixelAt (x, y), background) << x << ", " << y;
    }

    EXPECT_EQ (paintBarePanel (0, 0).getWidth(), 1);   // painted without a crash
}
} // namespace
