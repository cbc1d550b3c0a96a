// Toggle buttons: the green push lamp on the REEL LFO knob, the chrome-ringed
// lamp buttons, the two-position slide switches and a plain lamp-and-text
// toggle for anything else. Pressed, every moving part drops by one pixel.

#include "editor/RetroDrawing.h"

#include "editor/RetroControlGeometry.h"

#include <cmath>

namespace RetroDrawing
{
// Both styles feed drawLampButton, which reads diameter, lensInset, lit, unlit and halo from them.
// haloReachBeyond reads diameter as well, so the halo it reports matches the one drawn.
const LampStyle holdLamp { 30.0f, 5.0f, juce::Colour (0xffff3826), juce::Colour (0xff591612),
                           juce::Colour (0x2eff2f20) };
const LampStyle invertLamp { 22.0f, 4.0f, juce::Colour (0xffffa72f), juce::Colour (0xff5b3515),
                             juce::Colour (0x2effa52c) };

namespace
{
// This is the single one-pixel drop applied to every moving part of a pressed toggle.
float pressedOffset (bool down)
{
    return down ? 1.0f : 0.0f;
}

// The push lamp's halo diameter is shared with haloReachBeyond so that the reach it reports
// matches what drawPushLamp paints.
constexpr float pushLampHalo = 26.0f;

// How far a halo of `diameter` round the centre of `area` (dropped a pixel
// when pressed) reaches beyond `bounds`, in whole pixels.
int reachBeyond (juce::Rectangle<int> bounds, juce::Point<float> centre, float diameter)
{
    // withHeight keeps the top and adds 1 to the bottom, so one box covers both the resting halo
    // and the halo dropped by a press. For example, centre (20, 20) and diameter 26 give x 7..33
    // and y 7..34.
    const auto halo = juce::Rectangle<float> (diameter, diameter).withCentre (centre).withHeight (diameter + 1.0f);
    const auto b = bounds.toFloat();
    // With bounds 0..30 on both axes, the example above gives max (−7, −7, 3, 4) = 4.
    const float reach = juce::jmax (b.getX() - halo.getX(), b.getY() - halo.getY(), halo.getRight() - b.getRight(),
                                    halo.getBottom() - b.getBottom());
    // A halo lying wholly inside the bounds gives a negative reach, which clamps to 0. A
    // fractional reach is rounded up so the whole halo is counted.
    return juce::jmax (0, (int) std::ceil (reach));
}

void fillDisc (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (disc (centre, diameter));
}

void fillDiagonalGradientEllipse (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour from, juce::Colour to)
{
    g.setGradientFill (juce::ColourGradient (from, box.getTopLeft(), to, box.getBottomRight(), false));
    g.fillEllipse (box);
}

// The legend for the current state is lit and the other is dimmed. Neither is shortened if it
// overflows.
void drawSwitchLegends (juce::Graphics& g, const RetroControlGeometry::SlideSwitch& s,
                        const juce::String& offLegend, const juce::String& onLegend, bool on)
{
    const juce::Colour lit (0xffe3e5df);
    const juce::Colour dim (0xff8d9698);

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (on ? dim : lit);
    g.drawText (offLegend, s.leftLegend, juce::Justification::centred, false);
    g.setColour (on ? lit : dim);
    g.drawText (onLegend, s.rightLegend, juce::Justification::centred, false);
}
} // namespace

// This reports how far the lit halo of each lamp-style toggle can reach outside its component, for
// the same IDs RetroLookAndFeel dispatches on. Any other ID, the slide switches included, reports
// 0.
int haloReachBeyond (const juce::String& componentID, juce::Rectangle<int> localBounds)
{
    // This is the resting centre. reachBeyond's extra pixel of height stands in for the pressed
    // drop.
    const auto centre = RetroControlGeometry::toggleArea (localBounds).getCentre();

    if (componentID == "reelLfoPushButton")
        return reachBeyond (localBounds, centre, pushLampHalo);
    // The halo is 10 wider than the lamp, as drawLampButton draws it.
    if (componentID == "holdLampButton")
        return reachBeyond (localBounds, centre, holdLamp.diameter + 10.0f);
    if (componentID == "invertLampButton")
        return reachBeyond (localBounds, centre, invertLamp.diameter + 10.0f);

    return 0;
}

void drawPushLamp (juce::Graphics& g, juce::Rectangle<float> area, bool on, bool highlighted, bool down)
{
    const auto c = area.getCentre();
    // p is the top-left of an 18-px box round the area's centre, dropped when pressed. So centre
    // equals the area's centre, or one pixel below it while down.
    const juce::Point<float> p (c.x - 9.0f, c.y - 9.0f + pressedOffset (down));
    const auto centre = p + juce::Point<float> (9.0f, 9.0f);

    // A pressed lamp's halo moves down with it, whole.
    if (on)
        fillHalo (g, centre, pushLampHalo, pushLampHalo, juce::Colour (0x3852e56f));

    // The concentric discs go outermost first (21, 18, 13), and the 10-wide lens goes on top.
    fillDisc (g, centre, 21.0f, juce::Colour (0xff05090c));
    fillDisc (g, centre, 18.0f, juce::Colour (0xff6f7b7f));
    fillDisc (g, centre, 13.0f, juce::Colour (0xff11191e));

    auto lamp = on ? juce::Colour (0xff54e574) : juce::Colour (0xff101b13);

    // Hovering brightens only a lit lamp; an unlit one looks the same either way.
    if (on && highlighted)
        lamp = lamp.brighter (0.35f);

    fillDisc (g, centre, 10.0f, lamp);

    if (on)
    {
        g.setColour (juce::Colour (0xb8ffffff));
        // The glint sits at a fixed offset from p, so it moves with the press. It is drawn only
        // while lit.
        g.fillEllipse (p.x + 6.0f, p.y + 5.5f, 3.5f, 2.5f);
    }
}

void drawLampButton (juce::Graphics& g, juce::Rectangle<float> area, const LampStyle& style,
                     bool on, bool highlighted, bool down)
{
    const float s = style.diameter;
    const auto c = area.getCentre();
    // This uses the same centring and pressed drop as the push lamp, with the box sized by the
    // style's diameter.
    const juce::Point<float> p (c.x - s / 2.0f, c.y - s / 2.0f + pressedOffset (down));
    const auto centre = p + juce::Point<float> (s / 2.0f, s / 2.0f);

    if (on)
        fillHalo (g, centre, s + 10.0f, s + 10.0f, style.halo);

    fillDisc (g, centre, s + 4.0f, juce::Colour (0xff05090c));
    // Over the dark rim, which is 4 wider than the lamp, come a diagonal chrome ring at the full
    // diameter, then a dark well 6 narrower, then the lens inset by lensInset on every side.
    fillDiagonalGradientEllipse (g, disc (centre, s), juce::Colour (0xffd8dcda), juce::Colour (0xff4c5a60));
    fillDisc (g, centre, s - 6.0f, juce::Colour (0xff11191e));

    const auto lens = disc (centre, s - 2.0f * style.lensInset);
    const auto colour = on ? style.lit : style.unlit;
    // Unlike the push lamp, hovering brightens the lens gradient whether the lamp is lit or not.
    fillDiagonalGradientEllipse (g, lens, colour.brighter (highlighted ? 0.5f : 0.25f), colour.darker (0.48f));

    // The glint is drawn in both states, just fainter when off.
    g.setColour (juce::Colour (on ? 0xb8ffffffu : 0x38ffffffu));
    g.fillEllipse (lens.getX() + 4.0f, lens.getY() + 3.0f, 6.0f, 4.0f);
}

void drawSlideSwitch (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& offLegend,
                      const juce::String& onLegend, bool on, bool highlighted, bool down)
{
    // The geometry returns the track, legends and lever centre from the on and down states, so all
    // of the switch's movement comes from there.
    const auto s = RetroControlGeometry::slideSwitch (area, on, down);

    // The legends go down first, and the track and lever are painted over them.
    drawSwitchLegends (g, s, offLegend, onLegend, on);

    g.setColour (juce::Colour (0xff05090c));
    g.fillRoundedRectangle (s.track.expanded (2.0f), 8.0f);
    g.setColour (juce::Colour (0xff738087));
    g.drawRoundedRectangle (s.track, 7.0f, 1.2f);

    // The grip's alpha is the switch's only sign of hovering.
    drawLever (g, s.leverCentre, highlighted ? 1.0f : 0.8f);
}

void drawLever (juce::Graphics& g, juce::Point<float> centre, float gripAlpha)
{
    // k is the cap's top-left corner. The shadow is a 22 × 25 ellipse starting 2 px up and left of
    // it.
    const auto cap = RetroControlGeometry::leverCap (centre);
    const auto k = cap.getTopLeft();

    g.setColour (juce::Colour (0xff070b0e));
    g.fillEllipse (k.x - 2.0f, k.y - 2.0f, 22.0f, 25.0f);

    fillDiagonalGradientEllipse (g, cap, juce::Colour (0xffe0e3df), juce::Colour (0xff52636b));

    // The grip is a small rounded brass slot in the middle of the cap.
    g.setColour (juce::Colour (0xffc69749).withAlpha (gripAlpha));
    g.fillRoundedRectangle (k.x + 6.0f, k.y + 6.0f, 6.0f, 9.0f, 3.0f);
}

void drawFallbackToggle (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                         bool on, bool highlighted, bool down)
{
    g.setColour (juce::Colour (0xff060a0d));
    g.fillRoundedRectangle (area.expanded (2.0f), 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd7dcda), area.getX(), area.getY(),
                                             juce::Colour (0xff53636a), area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, 4.0f);

    const auto inner = area.reduced (3.0f);
    g.setColour (juce::Colour (down ? 0xff101b22u : 0xff1b2d38u));
    g.fillRoundedRectangle (inner, 3.0f);

    // The lamp column is at most 30 wide. For example, an inner width of 100 centres the lamp 15
    // in and starts the text at 30. An inner width under 30 leaves the text box zero wide.
    const float lampColumn = juce::jmin (inner.getWidth(), 30.0f);
    const juce::Point<float> q (inner.getX() + lampColumn / 2.0f - 8.0f, inner.getY() + inner.getHeight() / 2.0f - 8.0f);
    const auto lampCentre = q + juce::Point<float> (8.0f, 8.0f);
    const auto lens = on ? juce::Colour (0xffff3b26) : juce::Colour (0xff5a1715);

    fillDisc (g, lampCentre, 22.0f, juce::Colour (0xff050708));
    g.setColour (juce::Colour (0xff9da8aa));
    g.drawEllipse (disc (lampCentre, 18.0f), 1.5f);

    // The halo goes over the ring but under the lens, so the lens stays crisp.
    if (on)
        fillHalo (g, lampCentre, 26.0f, 26.0f, lens.withAlpha ((juce::uint8) 0x47));

    fillDiagonalGradientEllipse (g, disc (lampCentre, 16.0f), lens.brighter (highlighted ? 0.45f : 0.25f),
                                 lens.darker (0.45f));
    g.setColour (juce::Colour (on ? 0xa6ffffffu : 0x40ffffffu));
    g.fillEllipse (q.x + 3.0f, q.y + 3.0f, 5.0f, 3.0f);

    g.setColour (juce::Colour (0xffe0e2dc));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    // The text fills what lies right of the lamp column, left-aligned and vertically centred, with
    // no ellipsis.
    g.drawText (text, juce::Rectangle<float> (inner.getX() + lampColumn, inner.getY(),
                                              inner.getWidth() - lampColumn, inner.getHeight()),
                juce::Justification::centredLeft, false);
}
} // namespace RetroDrawing
