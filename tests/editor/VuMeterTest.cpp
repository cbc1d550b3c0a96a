// A VU meter on its own: its printed face, the needle at the level of the
// moment, its help text in its square, and a tick that repaints it only when
// the needle moves.

#include "editor/VuMeter.h"

#include "tests/editor/ColourAssertions.h"
#include "tests/editor/PanelPartPicture.h"
#include "tests/editor/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const juce::Rectangle<float> inMeterSquare { 111.0f, 23.0f, 68.0f, 68.0f };
const juce::Point<float> inPivot { 145.0f, 75.0f };
const char* const helpText = "Input VU meter: shows the level entering the tape delay.";

// Probes come from a picture at three times the panel's size, so that thin
// lines have pixels they cover completely.
constexpr float probeScale = 3.0f;

juce::Point<float> polar (juce::Point<float> c, float r, float theta)
{
    return { c.x + r * std::cos (theta), c.y + r * std::sin (theta) };
}

class VuMeterTest : public ::testing::Test
{
protected:
    std::atomic<float> level { 0.0f };
    VuMeter meter { inMeterSquare, level, "IN", helpText };
};
} // namespace

TEST_F (VuMeterTest, FaceAndScaleShowTheirColours)
{
    const PanelPartPicture picture (meter, probeScale);

    const struct
    {
        const char* what;
        juce::Point<float> where;
        juce::Colour colour;
        int tolerance;
    } probes[] = {
        { "face", { 126.5f, 48.5f },
          juce::Colour (0xfffff3cc).interpolatedWith (juce::Colour (0xffc9b98d), (10.5f + 20.5f) / 116.0f), 3 },
        { "red 0 dB tick", polar (inPivot, 0.39f * 58.0f - 3.0f, -0.79f), juce::Colour (0xffa83425), 2 },
        { "-4.5 dB tick", polar (inPivot, 0.39f * 58.0f - 2.0f, -2.35f + 1.56f * 7.0f / 8.0f), juce::Colour (0xffa83425), 2 },
        { "-9 dB tick", polar (inPivot, 0.39f * 58.0f - 3.0f, -2.35f + 1.56f * 0.75f), juce::Colour (0xff493b2c), 2 },
        { "pivot cap", inPivot, juce::Colour (0xff3a2c21), 1 },
    };

    for (const auto& probe : probes)
        EXPECT_TRUE (colourNear (picture.at (probe.where), probe.colour, probe.tolerance)) << probe.what;
}

// The legend is printed on the face between the scale and the pivot cap,
// where the cap cannot cover it.
TEST_F (VuMeterTest, LegendShowsAboveThePivotCap)
{
    const PanelPartPicture picture (meter, probeScale);
    const juce::Colour ink (0xff46382a);
    int inked = 0;

    // Between the scale's inner ends (y 60) and the cap's top (71.5).
    for (float y = 60.0f; y < 71.0f; y += 1.0f / probeScale)
        for (float x = 116.0f + 18.0f; x < 116.0f + 40.0f; x += 1.0f / probeScale)
            if (colourNear (picture.at ({ x, y }), ink, 6))
                ++inked;

    EXPECT_GT (inked, 40);
}

TEST_F (VuMeterTest, NeedleFollowsTheLevelAndRestsOnBadOnes)
{
    const juce::Colour needle (0xff8d241c);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const struct
    {
        float level;
        float angle;
    } cases[] = {
        { nan, -2.35f }, { -1.0f, -2.35f }, { std::pow (10.0f, -18.0f / 20.0f), -1.57f }, { 2.0f, -0.79f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        level.store (c.level);
        const PanelPartPicture picture (meter, probeScale);

        EXPECT_TRUE (colourNear (picture.at (polar (inPivot, 12.0f, c.angle)), needle, 2));
        EXPECT_TRUE (colourNear (picture.at (polar (inPivot, 17.0f, c.angle)), needle, 2));
    }
}

// Left and top edges inside, right and bottom edges outside.
TEST_F (VuMeterTest, HelpTextAnswersInsideTheMetersSquareOnly)
{
    const auto local = [this] (juce::Point<float> p)
    { return (p - meter.getPosition().toFloat()).roundToInt(); };

    const struct
    {
        const char* where;
        juce::Point<float> point;
        bool inside;
    } rows[] = {
        { "top-left corner", inMeterSquare.getTopLeft(), true },
        { "bottom-right pixel", inMeterSquare.getBottomRight() - juce::Point<float> (1.0f, 1.0f), true },
        { "right edge", { inMeterSquare.getRight(), inMeterSquare.getCentreY() }, false },
        { "bottom edge", { inMeterSquare.getCentreX(), inMeterSquare.getBottom() }, false },
        { "the bezel's corner, outside the square", inMeterSquare.getTopLeft() - juce::Point<float> (2.0f, 2.0f), false },
    };

    for (const auto& row : rows)
    {
        const auto p = local (row.point);
        EXPECT_EQ (meter.hitTest (p.x, p.y), row.inside) << row.where;
    }

    EXPECT_EQ (meter.getTooltip(), helpText);
    meter.showHelpText (false);
    EXPECT_EQ (meter.getTooltip(), "");
}

TEST_F (VuMeterTest, TheTickRepaintsTheMeterOnlyWhenTheNeedleMoves)
{
    meter.setVisible (true);
    auto& repaints = RepaintRecorder::attachTo (meter);

    meter.advance();
    EXPECT_TRUE (repaints.areas.isEmpty()) << "silence, and the needle resting";

    level.store (0.5f);
    meter.advance();
    EXPECT_FALSE (repaints.areas.isEmpty());

    // Painted, the needle shows the level: the next tick has nothing to do.
    PanelPartPicture painted (meter, 1.0f);
    repaints.areas.clear();
    meter.advance();
    EXPECT_TRUE (repaints.areas.isEmpty());
}
