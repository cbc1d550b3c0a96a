/*
 * Paints the fixed pieces of the panel face with plain JUCE Graphics calls: gradient fills,
 * rounded rectangles, rows of hairlines and stroked paths. Each function takes its positions from
 * the caller and keeps no state between calls. The helpers in the anonymous namespace build the
 * gradients, the panel's hairlines and the idler's coil. Most functions leave the context's
 * colour, fill or font changed, so a caller sets its own before drawing anything else.
 */
#include "editor/PanelDrawing.h"

#include "editor/DeckGeometry.h"
#include "editor/PanelColours.h"
#include "editor/RetroDrawing.h"

#include <cmath>

namespace PanelDrawing
{
namespace
{
// The panel's inset from the component's edges on every side; drawPanel and drawHairlines share
// it, so the hairline rows start at the panel's top.
constexpr float panelMargin = 16.0f;

// Linear gradient from the area's top-left corner to its bottom-right.
juce::ColourGradient diagonal (juce::Colour from, juce::Colour to, juce::Rectangle<float> area)
{
    return { from, area.getTopLeft(), to, area.getBottomRight(), false };
}

// Linear gradient down the area's left edge, so the colour changes with y only.
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    return { top, area.getTopLeft(), bottom, area.getBottomLeft(), false };
}

// One-pixel-high lines across the panel, brighter every third.
void drawHairlines (juce::Graphics& g, float width, float height)
{
    // Rows counts the panel's height in pixels: at height 782 it is 750, lines fall at k = 0, 3
    // ... 747, and every third line (k % 9 == 0) is brighter. At a height of 32 or less the loop
    // draws nothing.
    const int rows = (int) (height - 2.0f * panelMargin);
    // Lines run from x = 18 to 18 px short of the right edge; jmax keeps the width at 0 on narrow
    // components.
    const float lineWidth = juce::jmax (0.0f, width - 36.0f);

    for (int k = 0; k < rows; k += 3)
    {
        g.setColour (juce::Colour (k % 9 == 0 ? 0x14ffffffu : 0x09ffffffu));
        g.fillRect (juce::Rectangle<float> (18.0f, panelMargin + (float) k, lineWidth, 1.0f));
    }
}

// The coil spring wound along the idler's arm: seven waves from 13 px past
// the pivot to the idler's rim, `n` the arm's direction.
juce::Path coilSpring (juce::Point<float> pivot, juce::Point<float> idler, juce::Point<float> n)
{
    // 42 segments over 7 waves give 6 points per wave, so the coil is drawn as a zigzag of
    // straight lines.
    constexpr int segments = 42;
    constexpr float waves = 7.0f;
    const auto start = pivot + n * 13.0f;
    const auto end = idler - n * 11.16f;
    // The arm's direction turned a quarter turn, along which the coil swings to either side of the
    // arm.
    const juce::Point<float> across (-n.y, n.x);

    juce::Path coil;
    coil.startNewSubPath (start);

    for (int i = 1; i <= segments; ++i)
    {
        // u runs from 1/42 to 1 along the coil, and the sideways offset is 3.1 sin(2π·7·u); at u =
        // 1 that is sin(14π) = 0, so the coil ends on the arm's line.
        const float u = (float) i / (float) segments;
        const float a = 3.1f * std::sin (juce::MathConstants<float>::twoPi * waves * u);
        coil.lineTo (start + (end - start) * u + across * a);
    }

    return coil;
}
} // namespace

void drawPanel (juce::Graphics& g, float width, float height)
{
    g.fillAll (PanelColours::windowBackground);

    // jmax keeps both sides non-negative, so a component 32 px or less in either direction gives
    // an empty panel.
    const juce::Rectangle<float> panel (panelMargin, panelMargin, juce::jmax (0.0f, width - 2.0f * panelMargin),
                                        juce::jmax (0.0f, height - 2.0f * panelMargin));

    if (! panel.isEmpty())
    {
        // Runs from the panel's top-left corner to its bottom-right, as diagonal() over the panel
        // would.
        g.setGradientFill ({ juce::Colour (0xff3f5e72), panel.getTopLeft(),
                             juce::Colour (0xff111c25), { width - panelMargin, height - panelMargin }, false });
        g.fillRoundedRectangle (panel, 12.0f);
    }

    // This runs before the empty check; without a panel, either the row count is not positive or
    // the line width is 0, so no hairline shows.
    drawHairlines (g, width, height);

    if (panel.isEmpty())
        return;

    // An outer light border on the panel's edge, then a dark one 5 px inside it with a smaller
    // corner radius.
    g.setColour (juce::Colour (0xffb7c0c3));
    g.drawRoundedRectangle (panel, 12.0f, 2.0f);
    g.setColour (juce::Colour (0xff071018));
    g.drawRoundedRectangle (panel.reduced (5.0f), 9.0f, 2.0f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    // The larger dark disc goes first, so it shows as a rim around the shaded head drawn over it.
    g.setColour (juce::Colour (0xff080d11));
    g.fillEllipse (RetroDrawing::disc (centre, 12.0f));

    const auto head = RetroDrawing::disc (centre, 8.0f);
    g.setGradientFill (diagonal (juce::Colour (0xffe0e3e1), juce::Colour (0xff4c5a61), head));
    g.fillEllipse (head);
}

void drawTitlePlate (juce::Graphics& g, float width)
{
    // The plate is 354 px wide and centred: at width 760, x0 = 203, so it spans 203 to 557.
    const float x0 = (width - 354.0f) / 2.0f;
    const juce::Rectangle<float> plate (x0, 24.0f, 354.0f, 65.0f);

    g.setGradientFill (diagonal (juce::Colour (0xffe1e4e2), juce::Colour (0xff77858b), plate));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colour (0xff263a48));
    g.drawRoundedRectangle (plate, 4.0f, 2.0f);

    g.setColour (juce::Colour (0xff172936));
    g.setFont (juce::Font (30.0f, juce::Font::bold));
    // The text box is the plate's top 44 px of its 65, so the name sits above the plate's middle.
    g.drawText ("OMBREVANE", juce::Rectangle<int> (juce::roundToInt (x0), 24, 354, 44),
                juce::Justification::centred, true);
}

juce::Rectangle<float> reelTrackBounds (juce::Point<float> restingCentre)
{
    // A 180 x 14 rectangle centred on the resting centre: for (300, 200) it spans x 210 to 390 and
    // y 193 to 207.
    return { restingCentre.x - 90.0f, restingCentre.y - 7.0f, 180.0f, 14.0f };
}

void drawReelTrack (juce::Graphics& g, juce::Point<float> c)
{
    const auto r = reelTrackBounds (c);

    g.setColour (juce::Colour (0x80000000));
    // The shadow is the track grown by 3 px and moved 1 px right and 2 px down, drawn before the
    // track so the track covers most of it.
    g.fillRoundedRectangle (r.expanded (3.0f).translated (1.0f, 2.0f), 9.0f);
    g.setGradientFill (vertical (juce::Colour (0xff05090c), juce::Colour (0xff263942), r));
    g.fillRoundedRectangle (r, 7.0f);
    g.setColour (juce::Colour (0x9e819096));
    g.drawRoundedRectangle (r, 7.0f, 1.0f);

    g.setColour (juce::Colour (0x94000000));
    // The slot line runs along the centre, stopping 8 px inside each end.
    g.drawLine (r.getX() + 8.0f, c.y, r.getRight() - 8.0f, c.y, 2.0f);

    // One hole 7 px inside each end: a light disc with a small dark centre.
    for (const float x : { r.getX() + 7.0f, r.getRight() - 7.0f })
    {
        g.setColour (juce::Colour (0x8fa6afaf));
        g.fillEllipse (RetroDrawing::disc ({ x, c.y }, 5.0f));
        g.setColour (juce::Colour (0xff243740));
        g.fillEllipse (RetroDrawing::disc ({ x, c.y }, 2.0f));
    }
}

void drawHeadRailSlot (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour (juce::Colour (0x7a000000));
    g.fillRoundedRectangle (r.expanded (2.5f).translated (1.0f, 1.5f), 6.0f);
    g.setGradientFill (vertical (juce::Colour (0xff05090c), juce::Colour (0xff263942), r));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (0x94819096));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    // The groove lies 5 px below the slot's top and always spans 160 px from 6 px in, whatever the
    // slot's width.
    const float grooveY = r.getY() + 5.0f;
    g.setColour (juce::Colour (0x9e000000));
    g.drawLine (r.getX() + 6.0f, grooveY, r.getX() + 166.0f, grooveY, 1.6f);
}

void drawIdlerArm (juce::Graphics& g, juce::Point<float> pivot, juce::Point<float> idler)
{
    const auto n = DeckGeometry::idlerArmDirection (pivot, idler);
    const juce::Point<float> across (-n.y, n.x);
    const juce::Line<float> armLine (pivot, idler);

    // Returns the arm's line moved by a fixed offset, for the shadow and the highlight.
    const auto shifted = [&armLine] (juce::Point<float> by)
    { return juce::Line<float> (armLine.getStart() + by, armLine.getEnd() + by); };

    g.setColour (juce::Colour (0x94000000));
    // Order matters: the wide shadow, the arm, a thin highlight 1.4 px to one side, then the coil,
    // then the pivot boss covering the arm's pivot end.
    g.drawLine (shifted ({ 1.5f, 2.0f }), 8.0f);
    g.setColour (juce::Colour (0xff53646b));
    g.drawLine (armLine, 5.5f);
    g.setColour (juce::Colour (0x8caab2b1));
    g.drawLine (shifted (across * 1.4f), 0.9f);

    const auto coil = coilSpring (pivot, idler, n);
    // Stroked twice, 2.8 px dark then 1.2 px light on top, which leaves a dark edge of 0.8 px on
    // each side.
    g.setColour (juce::Colour (0xff10191d));
    g.strokePath (coil, juce::PathStrokeType (2.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (juce::Colour (0xffd1b173));
    g.strokePath (coil, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (0xff071014));
    g.fillEllipse (RetroDrawing::disc (pivot, 20.0f));
    // The gradient runs from 7 px up-left of the pivot to 7 px down-right, shading the boss as if
    // lit from the top-left.
    g.setGradientFill ({ juce::Colour (0xffd8dcda), pivot - juce::Point<float> (7.0f, 7.0f),
                         juce::Colour (0xff53636a), pivot + juce::Point<float> (7.0f, 7.0f), false });
    g.fillEllipse (RetroDrawing::disc (pivot, 15.0f));
    g.setColour (juce::Colour (0xff263b46));
    g.fillEllipse (RetroDrawing::disc (pivot, 5.0f));
}

void strokeTape (juce::Graphics& g, const juce::Path& tape, float shadowDrop)
{
    // Strokes the same path with curved joints and butt ends, at a given thickness, colour and
    // transform.
    const auto stroke = [&] (float thickness, juce::Colour colour, const juce::AffineTransform& transform)
    {
        g.setColour (colour);
        g.strokePath (tape, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt),
                      transform);
    };

    // The shadow goes first, wider and moved down by shadowDrop, then the 4 px tape and a 1 px
    // highlight along its middle.
    stroke (5.5f, juce::Colour (0xb829170e), juce::AffineTransform::translation (0.0f, shadowDrop));
    stroke (4.0f, juce::Colour (0xffb17842), {});
    stroke (1.0f, juce::Colour (0x7adda263), {});
}

void drawTankPanel (juce::Graphics& g, juce::Rectangle<float> t)
{
    g.setColour (juce::Colour (0xff070d12));
    g.fillRoundedRectangle (t.expanded (3.0f), 9.0f);
    g.setGradientFill (diagonal (juce::Colour (0xff294352), juce::Colour (0xff101b22), t));
    g.fillRoundedRectangle (t, 7.0f);

    // Stripes fall every 4 px from 3 px below the whole-pixel top; i - 3 divisible by 12 brightens
    // every third one, at i = 3, 15, 27 and so on.
    const int rows = (int) t.getHeight();
    const int top = (int) t.getY();

    for (int i = 3; i < rows; i += 4)
    {
        g.setColour (juce::Colour ((i - 3) % 12 == 0 ? 0x0effffffu : 0x06ffffffu));
        // Stripes are inset 4 px on each side; jmax keeps the width at 0 for a panel under 8 px
        // wide.
        g.fillRect (juce::Rectangle<float> (t.getX() + 4.0f, (float) (top + i), juce::jmax (0.0f, t.getWidth() - 8.0f), 1.0f));
    }

    g.setColour (juce::Colour (0xff89979c));
    g.drawRoundedRectangle (t, 7.0f, 1.5f);
    g.setColour (juce::Colour (0xff05090c));
    g.drawRoundedRectangle (t.reduced (5.0f), 5.0f, 1.5f);
}

void drawTankLabelPlate (juce::Graphics& g, juce::Rectangle<float> plate)
{
    g.setGradientFill (diagonal (juce::Colour (0xffdce0de), juce::Colour (0xff718087), plate));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colour (0xff253a47));
    g.drawRoundedRectangle (plate, 4.0f, 1.5f);

    // The text takes the border colour set just above, in two 112 px wide boxes, the second 23 px
    // below the first.
    const int x = juce::roundToInt (plate.getX());
    const int y = juce::roundToInt (plate.getY());
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText ("SPRING", juce::Rectangle<int> (x, y, 112, 24), juce::Justification::centred, false);
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText ("REVERB TANK", juce::Rectangle<int> (x, y + 23, 112, 24), juce::Justification::centred, false);
}
} // namespace PanelDrawing
