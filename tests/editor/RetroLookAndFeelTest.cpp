// The hardware look of the controls: switch and selector geometry, the
// one-pixel drop of pressed parts, and pixel probes of colours that the
// panel's design fixes.

#include "editor/LoopwrightAudioProcessorEditor.h"
#include "editor/RetroControlGeometry.h"
#include "editor/RetroDrawing.h"

#include "tests/editor/ColourAssertions.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Geometry = juce::Rectangle<float>;
using RetroLookAndFeel = LoopwrightAudioProcessorEditor::RetroLookAndFeel;

// Starts from a cleared, fully transparent picture, so any pixel with alpha above zero was painted
// by `draw`. The halo, glow and ink-row checks below depend on this. The button or slider is never
// put on screen; only the look-and-feel call inside `draw` paints.
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Expects the pressed picture to be the released one moved down by exactly
// one pixel inside `area` (given in released coordinates).
void expectDroppedByOnePixel (const juce::Image& released, const juce::Image& pressed, juce::Rectangle<int> area)
{
    // Counts pixels in `area` whose released colour differs at all from the pressed colour one row
    // lower. `y + 1` reaches one row past `area`, so callers keep `area` a row short of the
    // picture's bottom. For example, `{ 0, 0, 68, 20 }` on a 21-row picture reads row 20 at most.
    int differences = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (released.getPixelAt (x, y) != pressed.getPixelAt (x, y + 1))
                ++differences;

    // No tolerance: the drop must be a plain one-pixel shift, with no resampling or change of
    // shade.
    EXPECT_EQ (differences, 0);

    // The compared area must show something, or the comparison proves nothing.
    juce::SortedSet<juce::uint32> colours;

    // `SortedSet` drops duplicates, so its size is the number of distinct colours in the area.
    // Needing more than 3 rules out an empty area or a flat fill, where a shifted copy would match
    // by chance.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            colours.add (released.getPixelAt (x, y).getARGB());

    EXPECT_GT (colours.size(), 3);
}

// The colour of the most opaque pixel in `area`: on a transparent picture,
// the colour a text or line was drawn in.
juce::Colour inkColour (const juce::Image& image, juce::Rectangle<int> area)
{
    // A default `juce::Colour` is transparent, so the first painted pixel replaces it. Because the
    // comparison is strict, ties keep the first pixel met in row order. An area with nothing
    // painted returns the transparent colour.
    juce::Colour ink;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > ink.getAlpha())
                ink = image.getPixelAt (x, y);

    return ink;
}

// Each TEST_F gets a fresh fixture, so every test draws with its own new look-and-feel.
class RetroLookAndFeelTest : public ::testing::Test
{
protected:
    RetroLookAndFeel lookAndFeel;

    // Passes `highlighted` and `down` to the drawing call directly rather than through the
    // button's own state. This lets one button be drawn released and pressed without clicking it.
    juce::Image drawToggle (juce::ToggleButton& button, bool highlighted, bool down)
    {
        return render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
                       { lookAndFeel.drawToggleButton (g, button, highlighted, down); });
    }

    // The component ID is what the look-and-feel uses to choose a control's style: an unknown ID
    // falls back to a plain lamp. `dontSendNotification` keeps setting the state from calling any
    // listener.
    static std::unique_ptr<juce::ToggleButton> makeToggle (const juce::String& id, int width, int height, bool on)
    {
        auto button = std::make_unique<juce::ToggleButton>();
        button->setComponentID (id);
        button->setSize (width, height);
        button->setToggleState (on, juce::dontSendNotification);
        return button;
    }
};

// The lever colour shared by the selector and slide-switch probes.
const juce::Colour brass (0xffc69749);
} // namespace

// Four widths, each 18 px narrower than the last, check that the legends stay at most 40 px and
// pinned to the area's outer edges while the track takes up whatever width is left.
TEST (RetroControlGeometryTest, SlideSwitchLegendsTrackAndLeverTravel)
{
    for (const float width : { 136.0f, 118.0f, 100.0f, 82.0f })
    {
        // Labels any failure with the width being checked.
        SCOPED_TRACE (width);
        const Geometry area (3.0f, 5.0f, width, 26.0f);
        const auto off = RetroControlGeometry::slideSwitch (area, false, false);
        const auto on = RetroControlGeometry::slideSwitch (area, true, false);

        EXPECT_LE (off.leftLegend.getWidth(), 40.0f);
        EXPECT_LE (off.rightLegend.getWidth(), 40.0f);
        EXPECT_EQ (off.leftLegend.getX(), area.getX());
        EXPECT_EQ (off.rightLegend.getRight(), area.getRight());

        // The track fills what lies between the legends, less 2 px.
        EXPECT_FLOAT_EQ (off.track.getX(), off.leftLegend.getRight() + 1.0f);
        EXPECT_FLOAT_EQ (off.track.getRight(), off.rightLegend.getX() - 1.0f);
        EXPECT_FLOAT_EQ (off.track.getCentreY(), area.getCentreY());
        EXPECT_FLOAT_EQ (off.track.getHeight(), 13.0f);

        // The lever's travel from off to on is 18 px less than the track's width. If both legends
        // took their full 40 px at width 136, the track would be 136 − 80 − 2 = 54 px wide and the
        // lever would travel 36 px.
        EXPECT_FLOAT_EQ (on.leverCentre.x - off.leverCentre.x, off.track.getWidth() - 18.0f);
        EXPECT_FLOAT_EQ (off.leverCentre.y, off.track.getCentreY());
        // Exact equality: both states must compute the same height, not merely nearly the same.
        EXPECT_EQ (on.leverCentre.y, off.leverCentre.y);
    }
}

TEST (RetroControlGeometryTest, PressedSlideSwitchDropsOnlyItsLeverByOnePixel)
{
    const Geometry area (1.0f, 1.0f, 136.0f, 26.0f);

    for (const bool on : { false, true })
    {
        // Pressed differs from released only by the lever centre moving 1 px down (y grows
        // downwards). The track and left legend must come out identical.
        const auto released = RetroControlGeometry::slideSwitch (area, on, false);
        const auto pressed = RetroControlGeometry::slideSwitch (area, on, true);
        EXPECT_EQ (pressed.leverCentre, released.leverCentre.translated (0.0f, 1.0f));
        EXPECT_EQ (pressed.track, released.track);
        EXPECT_EQ (pressed.leftLegend, released.leftLegend);
    }
}

TEST (RetroControlGeometryTest, SelectorLeverStopsAboveItsLegends)
{
    // The area JUCE hands over for the 150 x 38 LFO Assign slider.
    const juce::Rectangle<int> area (12, 0, 126, 38);

    for (int position = 0; position < 3; ++position)
    {
        SCOPED_TRACE (position);
        const auto s = RetroControlGeometry::selector (area, position);
        // The lever's three stops are 5 px in from the track's left end, the track's centre, and 5
        // px in from its right end.
        const float expectedX[] = { s.track.getX() + 5.0f, s.track.getCentreX(), s.track.getRight() - 5.0f };

        EXPECT_FLOAT_EQ (s.leverCentre.x, expectedX[position]);
        EXPECT_FLOAT_EQ (s.leverCentre.y, s.track.getCentreY());
        EXPECT_FLOAT_EQ (s.track.getHeight(), 9.0f);
        // With the 126 px area, the track leaves 28 px in all around it.
        EXPECT_FLOAT_EQ (s.track.getWidth(), 126.0f - 28.0f);

        const auto& legend = s.legends[(size_t) position];
        // Each lever stop lies over its own legend's span and above its top. With an 11 px legend
        // ending at 38, the lever centre must be above row 27.
        EXPECT_TRUE (s.leverCentre.x >= legend.getX() && s.leverCentre.x < legend.getRight());
        EXPECT_LT (s.leverCentre.y, legend.getY());
        EXPECT_FLOAT_EQ (legend.getBottom(), 38.0f);
        EXPECT_FLOAT_EQ (legend.getHeight(), 11.0f);
    }
}

TEST (RetroControlGeometryTest, SelectorPositionRoundsAndClamps)
{
    // Values round to the nearest whole position, with 0.5 going up to 1, and are clamped to 0..2.
    // So −3.0 gives 0, 1.49 gives 1 and 7.0 gives 2.
    const std::pair<double, int> cases[] = { { -0.4, 0 }, { 0.49, 0 }, { 0.5, 1 }, { 1.49, 1 },
                                             { 1.6, 2 },  { 7.0, 2 },  { -3.0, 0 } };

    for (const auto& [value, position] : cases)
        EXPECT_EQ (RetroControlGeometry::selectorPosition (value), position) << value;
}

TEST_F (RetroLookAndFeelTest, KnobPointerIsCreamAtTheAngleOfTheValue)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    constexpr int size = 80;   // R = 28 around (40, 40); the pointer runs from 4.5 to 19 px out
    constexpr float pi = juce::MathConstants<float>::pi;

    struct Case
    {
        float startAngle;
        float endAngle;
        float proportion;
        juce::Point<int> onPointer;
        juce::Point<int> opposite;
    };

    // Angles run clockwise from straight up.
    const Case cases[] = {
        { 1.2f * pi, 2.8f * pi, 0.5f, { 40, 28 }, { 40, 52 } },    // mid-travel of the default arc: up
        { 0.5f * pi, 1.5f * pi, 0.0f, { 52, 40 }, { 28, 40 } },    // right
        { 0.5f * pi, 1.5f * pi, 0.5f, { 40, 52 }, { 40, 28 } },    // down
        { 0.5f * pi, 1.5f * pi, 1.0f, { 28, 40 }, { 52, 40 } },    // left
    };

    // The pointer angle is startAngle + proportion × (endAngle − startAngle). In the first case
    // this is 1.2π + 0.5 × 1.6π = 2π, straight up, so the probe 12 px above the centre at (40, 28)
    // falls within the pointer's 4.5 to 19 px run.
    for (const auto& c : cases)
    {
        const auto image = render (size, size, [&] (juce::Graphics& g)
                                   { lookAndFeel.drawRotarySlider (g, 0, 0, size, size, c.proportion, c.startAngle,
                                                                   c.endAngle, knob); });
        const auto cream = juce::Colour (0xffd9c58d);
        // The probe on the pointer must be cream within 1 level. The probe mirrored through the
        // centre must be more than 40 away from cream, so a pointer drawn in both directions would
        // fail.
        EXPECT_TRUE (colourNear (image.getPixelAt (c.onPointer.x, c.onPointer.y), cream, 1)) << c.proportion;
        EXPECT_FALSE (colourNear (image.getPixelAt (c.opposite.x, c.opposite.y), cream, 40)) << c.proportion;
    }
}

TEST_F (RetroLookAndFeelTest, KnobSkirtCapAndFaceShowTheirColours)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    constexpr int size = 80;   // R = 28 around (40, 40); the skirt is 63 px across
    const float downRight = 0.75f * juce::MathConstants<float>::pi;   // pointer clear of the probes
    const auto image = render (size, size, [&] (juce::Graphics& g)
                               { lookAndFeel.drawRotarySlider (g, 0, 0, size, size, 0.0f, downRight, downRight, knob); });

    struct Probe
    {
        const char* where;
        juce::Point<int> pixel;
        juce::Colour colour;
        int tolerance;
    };

    const juce::Colour capTop (0xff414345), capMiddle (0xff202224);
    // The two skirt probes mirror each other: pixel centres 70.5 and 9.5 both lie 30.5 px from 40,
    // inside the 31.5 px skirt radius.
    const Probe probes[] = {
        { "face centre, halfway along its gradient", { 39, 39 },
          juce::Colour (0xff343638).interpolatedWith (juce::Colour (0xff0a0b0c), 0.5f), 3 },
        { "outer skirt ring, right", { 70, 40 }, juce::Colour (0xff55585a), 2 },
        { "outer skirt ring, left", { 9, 40 }, juce::Colour (0xff55585a), 2 },
        // 22 px above the centre lies 0.30 along the cap gradient, before its 0.42 stop.
        { "cap above the face", { 40, 17 }, capTop.interpolatedWith (capMiddle, 0.30f / 0.42f), 3 },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (colourNear (image.getPixelAt (p.pixel.x, p.pixel.y), p.colour, p.tolerance)) << p.where;

    // The reflection arc runs over the left side only. The two probes lie at
    // the same radius and the same place along every diagonal gradient, so
    // only the reflection tells them apart.
    const auto onArc = image.getPixelAt (13, 40);
    const auto offArc = image.getPixelAt (40, 13);
    // Green must be more than 12 levels higher on the arc. The int casts make the margin plain
    // integer arithmetic on the 8-bit channels.
    EXPECT_GT ((int) onArc.getGreen(), (int) offArc.getGreen() + 12);
}

TEST_F (RetroLookAndFeelTest, SelectorDrawsItsBrassLeverAtEachPosition)
{
    juce::Slider selector (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    selector.setComponentID ("lfoTargetSwitch");
    // A step of 1 over 0..2 leaves exactly the three values the selector has positions for.
    selector.setRange (0.0, 2.0, 1.0);
    const juce::Rectangle<int> area (12, 0, 126, 38);

    for (int position = 0; position < 3; ++position)
    {
        SCOPED_TRACE (position);
        selector.setValue (position, juce::dontSendNotification);
        // The slider-position arguments are all zero, so the lever can only follow the slider's
        // value set above.
        const auto image = render (150, 38, [&] (juce::Graphics& g)
                                   { lookAndFeel.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(),
                                                                   area.getHeight(), 0.0f, 0.0f, 0.0f,
                                                                   juce::Slider::LinearHorizontal, selector); });

        // All three stops are probed: brass only at the current one, and clearly not brass (over
        // 20 away) at the other two.
        for (int other = 0; other < 3; ++other)
        {
            const auto centre = RetroControlGeometry::selector (area, other).leverCentre;
            const auto pixel = image.getPixelAt ((int) centre.x, (int) centre.y);

            if (other == position)
                EXPECT_TRUE (colourNear (pixel, brass));
            else
                EXPECT_FALSE (colourNear (pixel, brass, 20)) << "lever also at " << other;
        }
    }
}

TEST_F (RetroLookAndFeelTest, SlideSwitchLeverAndLitLegendAreOnTheActiveSide)
{
    const juce::Colour litLegend (0xffe3e5df);
    const juce::Colour dimLegend (0xff8d9698);

    for (const auto* id : { "delayModeSwitch", "reverbRangeSwitch", "reverbPowerSwitch" })
    {
        for (const bool on : { false, true })
        {
            SCOPED_TRACE (juce::String (id) + (on ? " on" : " off"));
            auto button = makeToggle (id, 138, 28, on);
            const auto image = drawToggle (*button, true, false);
            // Expected positions come from RetroControlGeometry rather than fixed numbers, so the
            // probes follow any layout change that the drawing shares.
            const auto area = RetroControlGeometry::toggleArea (button->getLocalBounds());
            const auto geometry = RetroControlGeometry::slideSwitch (area, on, false);

            const auto lever = geometry.leverCentre;
            // The stop the lever is not at must show the dark track colour, not a second lever.
            const auto otherEnd = RetroControlGeometry::slideSwitch (area, ! on, false).leverCentre;
            EXPECT_TRUE (colourNear (image.getPixelAt ((int) lever.x, (int) lever.y), brass));
            EXPECT_TRUE (colourNear (image.getPixelAt ((int) otherEnd.x, (int) otherEnd.y), juce::Colour (0xff05090c)));

            // Off lights the left legend, on the right one. The boxes are
            // narrowed to keep the track's dark surround out of them.
            const auto leftText = geometry.leftLegend.toNearestInt().reduced (3, 0);
            const auto rightText = geometry.rightLegend.toNearestInt().reduced (3, 0);
            // `inkColour` takes the most opaque pixel in each legend box, which is the text colour
            // itself rather than an anti-aliased edge.
            EXPECT_TRUE (colourNear (inkColour (image, leftText), on ? dimLegend : litLegend, 1));
            EXPECT_TRUE (colourNear (inkColour (image, rightText), on ? litLegend : dimLegend, 1));
        }
    }
}

// A lit lamp's halo is round and whole at its full size, reaching beyond
// the lamp's bounds (the lamp paints unclipped, see Toggle) exactly as far as
// haloReachBeyond says; the Excite glow keeps its full height above the
// thumb at the top of its travel.
TEST_F (RetroLookAndFeelTest, HalosShowWholeAndRoundBeyondTheControlsBounds)
{
    const struct
    {
        const char* id;
        int width, height;
        float haloDiameter;
    } lamps[] = {
        { "reelLfoPushButton", 18, 18, 26.0f },
        { "holdLampButton", 36, 34, 40.0f },
        { "invertLampButton", 30, 28, 32.0f },
    };

    // A 12 px border on every side gives the halo room to show beyond the lamp's bounds.
    // `setOrigin` moves the lamp's own drawing into the middle of that border.
    constexpr int margin = 12;

    for (const auto& lamp : lamps)
    {
        SCOPED_TRACE (lamp.id);
        auto button = makeToggle (lamp.id, lamp.width, lamp.height, true);
        const auto picture = render (lamp.width + 2 * margin, lamp.height + 2 * margin, [&] (juce::Graphics& g)
        {
            g.setOrigin (margin, margin);
            lookAndFeel.drawToggleButton (g, *button, false, false);
        });

        // The lamp's bounds, shifted into picture coordinates to match the origin.
        const auto bounds = button->getLocalBounds() + juce::Point<int> (margin, margin);
        const auto reach = RetroDrawing::haloReachBeyond (lamp.id, button->getLocalBounds());
        // The halo is measured from the centre of the toggle area, which is the lamp's centre.
        const auto centre = RetroControlGeometry::toggleArea (bounds).getCentre();
        int beyondBounds = 0, beyondReach = 0, beyondRim = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                // Only painted pixels count; transparency anywhere is allowed.
                if (picture.getPixelAt (x, y).getAlpha() == 0)
                    continue;

                beyondBounds += bounds.contains (x, y) ? 0 : 1;
                beyondReach += bounds.expanded (reach).contains (x, y) ? 0 : 1;
                // The bool adds 0 or 1, with 1 px of slack for anti-aliasing. For the hold lamp's
                // 40 px halo, any painted pixel centre more than 21 px from the centre counts
                // against it.
                beyondRim += centre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f }) > lamp.haloDiameter / 2.0f + 1.0f;
            }
        }

        // Together these three checks demand that some paint lies outside the bounds, none beyond
        // `reach`, and none outside the round halo.
        EXPECT_GT (beyondBounds, 0) << "the halo shows beyond the lamp's bounds";
        EXPECT_EQ (beyondReach, 0);
        EXPECT_EQ (beyondRim, 0) << "round, at its full size";
    }

    juce::Slider excite (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    excite.setComponentID ("reverbVectorControl");
    excite.setRange (0.0, 1.0);
    excite.setValue (1.0, juce::dontSendNotification);
    // The slider spans rows 0..59 but is drawn with a 20 px origin into an 80 px picture. With a
    // track from y 12 and the thumb at sliderPos 12, the thumb's centre lands at picture row 32,
    // and the slider's top edge is row 20.
    excite.setSize (80, 60);
    const auto picture = render (80, 80, [&] (juce::Graphics& g)
    {
        g.setOrigin (0, 20);
        lookAndFeel.drawLinearSlider (g, 0, 12, 80, 36, 12.0f, 48.0f, 12.0f, juce::Slider::LinearVertical, excite);
    });

    // The thumb's centre is at y = 32 of the picture; its outer glow is 34 px tall.
    EXPECT_GT (picture.getPixelAt (40, 32 - 15).getAlpha(), 0) << "the glow reaches above the slider's top";
    // Half of the 34 px glow is 17 px, so row 32 − 15 = 17 must be lit, 3 rows above the slider's
    // top. Row 32 − 18 = 14, just past the glow, must be clear.
    EXPECT_EQ (picture.getPixelAt (40, 32 - 18).getAlpha(), 0);
}

TEST_F (RetroLookAndFeelTest, PressedMovingPartsDropByExactlyOnePixel)
{
    struct Case
    {
        const char* id;
        int width;
        int height;
        juce::Rectangle<int> movingPart;
    };

    // The slide switch's lever cap spans x 42..60 when off; the legends and
    // the track stay where they are.
    const Case cases[] = {
        { "reelLfoPushButton", 18, 18, { 2, 2, 14, 13 } },
        { "holdLampButton", 36, 34, { 4, 3, 28, 28 } },
        { "invertLampButton", 30, 28, { 4, 3, 22, 22 } },
        { "delayModeSwitch", 138, 28, { 45, 7, 10, 13 } },
        { "reverbPowerSwitch", 120, 28, { 45, 7, 10, 13 } },
    };

    for (const auto& c : cases)
    {
        for (const bool on : { false, true })
        {
            SCOPED_TRACE (juce::String (c.id) + (on ? " on" : " off"));
            auto button = makeToggle (c.id, c.width, c.height, on);
            // A copy, because lit switches shift it sideways.
            auto movingPart = c.movingPart;

            // Only IDs ending in "Switch" have a sliding lever. When on, its cap sits one travel
            // to the right of the off box given in the table. The lamps press in place.
            if (on && juce::String (c.id).endsWith ("Switch"))
            {
                const auto area = RetroControlGeometry::toggleArea (button->getLocalBounds());
                const auto travel = RetroControlGeometry::slideSwitch (area, true, false).leverCentre.x
                                    - RetroControlGeometry::slideSwitch (area, false, false).leverCentre.x;
                // The float travel is cut to whole pixels toward zero.
                movingPart.translate ((int) travel, 0);
            }

            // The pressed picture must equal the released one shifted down 1 px across the moving
            // part.
            expectDroppedByOnePixel (drawToggle (*button, false, false), drawToggle (*button, false, true), movingPart);
        }
    }

    // A pressed slide switch keeps its legends in place.
    auto button = makeToggle ("delayModeSwitch", 138, 28, false);
    const auto released = drawToggle (*button, false, false);
    const auto pressed = drawToggle (*button, false, true);

    // Columns 0..39 cover the left legend, which is at most 40 px wide. ASSERT stops at the first
    // differing pixel instead of reporting each one.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (released.getPixelAt (x, y), pressed.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (RetroLookAndFeelTest, PushLampShowsItsLampColours)
{
    struct Case
    {
        bool on;
        bool highlighted;
        juce::Colour lamp;
    };

    const Case cases[] = {
        { true, false, juce::Colour (0xff54e574) },
        { true, true, juce::Colour (0xff54e574).brighter (0.35f) },
        { false, false, juce::Colour (0xff101b13) },
        { false, true, juce::Colour (0xff101b13) },
    };

    for (const auto& c : cases)
    {
        auto button = makeToggle ("reelLfoPushButton", 18, 18, c.on);
        const auto image = drawToggle (*button, c.highlighted, false);
        // (9, 9) is the middle of the 18 px lamp. Hovering only brightens a lit lamp; an unlit one
        // keeps its dark colour.
        EXPECT_TRUE (colourNear (image.getPixelAt (9, 9), c.lamp)) << c.on << c.highlighted;
    }
}

TEST_F (RetroLookAndFeelTest, LampButtonsShowTheirWellAndLensColours)
{
    // Hold Loop: a 24 px well around a 20 px lens, centred at (18, 17).
    for (const bool on : { false, true })
    {
        auto hold = makeToggle ("holdLampButton", 36, 34, on);
        const auto image = drawToggle (*hold, false, false);
        // Pixel 28's centre lies 10.5 px right of the centre: outside the 10 px lens but inside
        // the 12 px well. The well colour is the same lit or unlit.
        EXPECT_TRUE (colourNear (image.getPixelAt (18 + 10, 17), juce::Colour (0xff11191e), 2));

        // The lens gradient passes through the middle of its two colours at the centre.
        const auto lit = juce::Colour (on ? 0xffff3826 : 0xff591612);
        // Halfway between the gradient's two ends: the lit colour brightened by 0.25 and the lit
        // colour darkened by 0.48.
        const auto middle = lit.brighter (0.25f).interpolatedWith (lit.darker (0.48f), 0.5f);
        EXPECT_TRUE (colourNear (image.getPixelAt (18, 17), middle, 5)) << (on ? "lit" : "unlit");
    }

    auto invert = makeToggle ("invertLampButton", 30, 28, true);
    const auto lit = juce::Colour (0xffffa72f);
    const auto middle = lit.brighter (0.25f).interpolatedWith (lit.darker (0.48f), 0.5f);
    // (15, 14) is the middle of the 30 × 28 invert lamp.
    EXPECT_TRUE (colourNear (drawToggle (*invert, false, false).getPixelAt (15, 14), middle, 5));
}

TEST_F (RetroLookAndFeelTest, UnknownToggleIsDrawnAsAPlainLampWithItsText)
{
    // The two buttons differ only in their text, so pixels that differ between their pictures are
    // the text.
    auto plain = makeToggle ("somethingElse", 140, 30, false);
    auto labelled = makeToggle ("somethingElse", 140, 30, false);
    labelled->setButtonText ("MONITOR");

    const auto blank = drawToggle (*plain, false, false);
    const auto withText = drawToggle (*labelled, false, false);

    // The face colour shows right of the lamp column; pressed it darkens.
    EXPECT_TRUE (colourNear (blank.getPixelAt (120, 15), juce::Colour (0xff1b2d38)));
    // Pressed, the same face probe must show the darker colour.
    EXPECT_TRUE (colourNear (drawToggle (*plain, false, true).getPixelAt (120, 15), juce::Colour (0xff101b22)));

    int textPixels = 0;

    // Scans right of the lamp column, 4 px in from the top and bottom edges. More than 40 changed
    // pixels means the label was really drawn.
    for (int y = 4; y < 26; ++y)
        for (int x = 34; x < 136; ++x)
            if (withText.getPixelAt (x, y) != blank.getPixelAt (x, y))
                ++textPixels;

    EXPECT_GT (textPixels, 40);
}

TEST_F (RetroLookAndFeelTest, ExciteThumbIsDarkAtZeroAndGlowsWhenRaised)
{
    juce::Slider excite (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    excite.setComponentID ("reverbVectorControl");
    excite.setRange (0.0, 1.0);
    excite.setSize (80, 80);      // the glow stays inside the control's bounds
    const float thumbY = 40.0f;   // thumb centre (40, 40)

    // The thumb is always drawn at y 40; only the slider's value changes between the two pictures,
    // so any difference comes from the value.
    const auto draw = [&] (double value)
    {
        excite.setValue (value, juce::dontSendNotification);
        return render (80, 80, [&] (juce::Graphics& g)
                       { lookAndFeel.drawLinearSlider (g, 0, 0, 80, 80, thumbY, 0.0f, 0.0f,
                                                       juce::Slider::LinearVertical, excite); });
    };

    const auto dark = draw (0.0);
    const auto window = juce::Colour (0xff101719);
    // At zero, the thumb's centre is the window colour tinted 12% toward the glow colour. 8 px to
    // the right it is plain window, and 16 px to the right nothing is painted.
    EXPECT_TRUE (colourNear (dark.getPixelAt (40, 40), window.interpolatedWith (juce::Colour (0xffffe28a), 0.12f), 2));
    EXPECT_TRUE (colourNear (dark.getPixelAt (48, 40), window));
    EXPECT_EQ (dark.getPixelAt (56, 40).getAlpha(), 0);   // beside the body: no glow

    const auto bright = draw (1.0);
    // At full value the glow reaches the pixel that stayed clear at zero, and the thumb shows the
    // glow colour itself.
    EXPECT_GT (bright.getPixelAt (56, 40).getAlpha(), 0);
    EXPECT_TRUE (colourNear (bright.getPixelAt (35, 40), juce::Colour (0xffffe28a), 1));

    // The backlight at the top of the slot brightens from 0.55 to full with the value.
    const auto backlight = [] (float brightness) { return juce::Colour::fromHSV (0.13137256f, 0.33333334f, brightness, 1.0f); };
    // A 6-level tolerance allows for the HSV conversion and blending at the top of the slot.
    EXPECT_TRUE (colourNear (dark.getPixelAt (40, 6), backlight (0.55f), 6));
    EXPECT_TRUE (colourNear (bright.getPixelAt (40, 6), backlight (1.0f), 6));
}

TEST_F (RetroLookAndFeelTest, PatchBarButtonFaceFollowsHoverAndPress)
{
    juce::TextButton button ("SAVE");
    button.setComponentID ("presetSaveButton");
    button.setSize (68, 21);

    struct Case
    {
        bool highlighted;
        bool down;
        juce::Colour face;
    };

    const Case cases[] = {
        { false, false, juce::Colour (0xff172832) },
        { true, false, juce::Colour (0xff29424f) },
        { true, true, juce::Colour (0xff0b141a) },
    };

    for (const auto& c : cases)
    {
        const auto image = render (68, 21, [&] (juce::Graphics& g)
                                   { lookAndFeel.drawButtonBackground (g, button, juce::Colours::red,
                                                                       c.highlighted, c.down); });
        // (34, 10) is the middle of the 68 × 21 button.
        EXPECT_TRUE (colourNear (image.getPixelAt (34, 10), c.face)) << c.highlighted << c.down;
    }
}

TEST_F (RetroLookAndFeelTest, SaveTextIsSmallerThanArrowTextAndDropsWhenPressed)
{
    const auto inkRows = [] (const juce::Image& image)
    {
        juce::Range<int> rows;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    // `any` stops the first painted row from being unioned with the default range
                    // [0, 0), which would wrongly stretch the result up to row 0.
                    rows = any ? rows.getUnionWith (juce::Range<int> (y, y + 1)) : juce::Range<int> (y, y + 1);
                    any = true;
                }

        return rows;
    };

    const auto drawText = [this] (const char* id, bool down)
    {
        juce::TextButton button ("SAVE");
        button.setComponentID (id);
        button.setSize (68, 21);
        return render (68, 21, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, false, down); });
    };

    const auto save = drawText ("presetSaveButton", false);
    const auto arrowStyle = drawText ("presetArrowButton", false);
    // The ratio of the ink heights of the two styles. For example, 13 rows of arrow-style text
    // against 9 rows of save text gives about 1.44, and the check allows ±0.2.
    const float ratio = (float) inkRows (arrowStyle).getLength() / (float) inkRows (save).getLength();
    EXPECT_NEAR (ratio, 13.0f / 9.0f, 0.2f);

    bool fullInk = false;

    // At least one pixel must reach the text colour within 1 level, so the text is drawn fully
    // opaque somewhere and not only in faint edges.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 68; ++x)
            fullInk = fullInk || colourNear (save.getPixelAt (x, y), juce::Colour (0xffd6d7cd), 1);

    EXPECT_TRUE (fullInk);

    // The 20-row area keeps the one-row-lower comparison inside the 21-row picture, and the
    // pressed text must drop exactly 1 px.
    expectDroppedByOnePixel (save, drawText ("presetSaveButton", true), { 0, 0, 68, 20 });
}
