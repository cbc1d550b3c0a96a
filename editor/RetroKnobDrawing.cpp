// Black knurled knob: a skirt, a scalloped cap that stays put, a decagonal
// face and a cream pointer. Knobs have no pressed or highlighted look.

#include "editor/RetroDrawing.h"

#include <cmath>

namespace RetroDrawing
{
namespace
{
// 48 points for 12 scallops is four per scallop. With theta = 2 pi k / 48, cos(12 theta) steps
// through 1, 0, -1, 0, sampling each scallop at its peak, middle, trough and middle.
constexpr int capPoints = 48;
constexpr float capScallops = 12.0f;

// Twelve scallops between 0.85 R and R, starting on the right.
juce::Path capOutline (juce::Point<float> c, float radius)
{
    juce::Path cap;

    for (int k = 0; k < capPoints; ++k)
    {
        const float theta = juce::MathConstants<float>::twoPi * (float) k / (float) capPoints;
        // r swings 0.925 R plus or minus 0.075 R. At k = 0 the cosine is 1, so the outline starts
        // on a peak.
        const float r = radius * (0.925f + 0.075f * std::cos (capScallops * theta));
        const juce::Point<float> point (c.x + r * std::cos (theta), c.y + r * std::sin (theta));

        if (k == 0)
            cap.startNewSubPath (point);
        else
            cap.lineTo (point);
    }

    cap.closeSubPath();
    return cap;
}

void drawSkirt (juce::Graphics& g, juce::Rectangle<float> skirt)
{
    g.setColour (juce::Colour (0x6b000000));
    // The shadow goes down first, offset (1.8, 3), so the skirt covers all of it but its
    // lower-right edge.
    g.fillEllipse (skirt.translated (1.8f, 3.0f));

    // Lit from the top left, dark towards the bottom right.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff303234), skirt.getTopLeft(),
                                             juce::Colour (0xff050607), skirt.getBottomRight(), false));
    g.fillEllipse (skirt);

    // A thin light ring 1 px inside the edge, then a heavier dark one 4 px in.
    g.setColour (juce::Colour (0xff55585a));
    g.drawEllipse (skirt.reduced (1.0f), 1.2f);
    g.setColour (juce::Colour (0xff050607));
    g.drawEllipse (skirt.reduced (4.0f), 2.0f);
}

void drawCap (juce::Graphics& g, juce::Point<float> c, float radius)
{
    const auto cap = capOutline (c, radius);

    g.setColour (juce::Colour (0xa6000000));
    // The same outline, shifted (1.4, 2.2), is filled as a shadow before the cap itself.
    g.fillPath (cap, juce::AffineTransform::translation (1.4f, 2.2f));

    juce::ColourGradient fill (juce::Colour (0xff414345), c - juce::Point<float> (radius, radius),
                               juce::Colour (0xff070809), c + juce::Point<float> (radius, radius), false);
    // The mid-grey stop at 0.42 keeps the darkening from starting at the highlight corner.
    fill.addColour (0.42, juce::Colour (0xff202224));
    g.setGradientFill (fill);
    g.fillPath (cap);

    g.setColour (juce::Colour (0xff050607));
    g.strokePath (cap, juce::PathStrokeType (1.4f));
}

void drawFace (juce::Graphics& g, juce::Point<float> c, float radius)
{
    juce::Path face;
    // The decagon's 0.71 R stays inside the cap's narrowest radius of 0.85 R, so the scallops ring
    // the face all round.
    face.addPolygon (c, 10, 0.71f * radius, 0.0f);

    const juce::Point<float> spread (0.6f * radius, 0.7f * radius);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff343638), c - spread,
                                             juce::Colour (0xff0a0b0c), c + spread, false));
    g.fillPath (face);

    g.setColour (juce::Colour (0xbf4a4c4e));
    g.strokePath (face, juce::PathStrokeType (0.9f));
}

void drawPointer (juce::Graphics& g, juce::Point<float> c, float radius, float angle)
{
    // Angle 0 points straight up, (0, -1), and angles grow clockwise because y grows downward.
    const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
    g.setColour (juce::Colour (0xffd9c58d));
    // The pointer runs from 0.16 R to 0.68 R, inside the face's 0.71 R.
    g.drawLine ({ c + direction * (0.16f * radius), c + direction * (0.68f * radius) }, 2.5f);
}

void drawReflection (juce::Graphics& g, juce::Point<float> c, float skirtDiameter)
{
    // The highlight arc sits 5 px inside the skirt's edge. Angles are measured clockwise from
    // twelve o'clock, so it runs from just past the bottom, round the left side, to the upper
    // left.
    const float r = (skirtDiameter - 10.0f) / 2.0f;
    juce::Path arc;
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, 1.05f * juce::MathConstants<float>::pi,
                       1.78f * juce::MathConstants<float>::pi, true);
    g.setColour (juce::Colour (0x1fffffff));
    g.strokePath (arc, juce::PathStrokeType (1.0f));
}
} // namespace

void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float angle)
{
    // For an 84 x 56 area, R = 0.35 * 56 = 19.6 and the skirt is 44.1 across. The skirt's 1.125 R
    // reaches past the cap's R.
    const float radius = 0.35f * juce::jmin (area.getWidth(), area.getHeight());
    const auto c = area.getCentre();
    const float skirtDiameter = 2.25f * radius;

    // Painter's order: skirt, cap, face, pointer, reflection, each drawn over the last.
    drawSkirt (g, juce::Rectangle<float> (skirtDiameter, skirtDiameter).withCentre (c));
    drawCap (g, c, radius);
    drawFace (g, c, radius);
    drawPointer (g, c, radius, angle);
    drawReflection (g, c, skirtDiameter);
}
} // namespace RetroDrawing
