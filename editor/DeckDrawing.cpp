// The tape deck as drawn: its reel tracks and head rail, which never move,
// and the heads, the idler on its arm, the tape and the reels, placed by the
// deck geometry of the moment.

#include "editor/DeckDrawing.h"

#include "editor/ClippedDrawing.h"
#include "editor/PanelDrawing.h"
#include "editor/RetroDrawing.h"

#include <cmath>
#include <utility>

namespace DeckDrawing
{
namespace
{
constexpr float upperTapeShadowDrop = 1.5f;
constexpr float lowerTapeShadowDrop = 1.7f;

// The two slots the heads ride in, left and right of the deck's centre.
juce::Rectangle<float> headRailBounds (juce::Rectangle<float> deck)
{
    return { deck.getCentreX() - 174.0f, deck.getBottom() - 37.0f, 348.0f, 10.0f };
}

void drawHeadRail (juce::Graphics& g, juce::Rectangle<float> deck)
{
    const auto rail = headRailBounds (deck);
    PanelDrawing::drawHeadRailSlot (g, rail.withWidth (172.0f));
    PanelDrawing::drawHeadRailSlot (g, rail.withTrimmedLeft (176.0f));
}

// Point at angle theta and distance r from c, (cos, sin) in screen coordinates.
juce::Point<float> polar (juce::Point<float> c, float r, float theta)
{
    return { c.x + r * std::cos (theta), c.y + r * std::sin (theta) };
}

// One of a reel's three windows, a rounded wedge around angle theta.
juce::Path reelWindow (juce::Point<float> c, float r, float theta)
{
    juce::Path window;
    window.startNewSubPath (polar (c, 0.28f * r, theta - 0.22f));
    window.lineTo (polar (c, 0.75f * r, theta - 0.31f));
    window.quadraticTo (polar (c, 0.82f * r, theta), polar (c, 0.75f * r, theta + 0.31f));
    window.lineTo (polar (c, 0.28f * r, theta + 0.22f));
    window.quadraticTo (polar (c, 0.22f * r, theta), polar (c, 0.28f * r, theta - 0.22f));
    window.closeSubPath();
    return window;
}

void drawCircle (juce::Graphics& g, juce::Point<float> c, float radius, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (RetroDrawing::disc (c, 2.0f * radius), thickness);
}
} // namespace

void paintTracksAndRail (juce::Graphics& g, juce::Rectangle<float> deck)
{
    using ClippedDrawing::within;

    // The reel tracks stay at the reels' resting places whatever the offsets.
    const float reelY = deck.getY() + 63.0f;

    for (const auto centre : { juce::Point<float> (deck.getX() + 96.0f, reelY),
                               juce::Point<float> (deck.getRight() - 96.0f, reelY) })
        within (g, PanelDrawing::reelTrackBounds (centre).expanded (6.0f), [&] { PanelDrawing::drawReelTrack (g, centre); });

    within (g, headRailBounds (deck).expanded (5.0f), [&] { drawHeadRail (g, deck); });
}

void paintMovingParts (juce::Graphics& g, const DeckPicture& picture, const WheelPainter& drawWheel)
{
    using ClippedDrawing::within;

    within (g, DeckPicture::headArea (picture.recordHead), [&] { drawTapeHead (g, picture.recordHead, false); });
    within (g, DeckPicture::headArea (picture.playbackHead), [&] { drawTapeHead (g, picture.playbackHead, true); });

    within (g, DeckPicture::armArea (picture.idlerPivot, picture.idler),
            [&] { PanelDrawing::drawIdlerArm (g, picture.idlerPivot, picture.idler); });

    for (const auto& span : { std::pair (&picture.upperTape, upperTapeShadowDrop),
                              std::pair (&picture.lowerTape, lowerTapeShadowDrop) })
        within (g, DeckPicture::tapeArea (*span.first), [&] { PanelDrawing::strokeTape (g, *span.first, span.second); });

    // The idler wheel and the reels cover the tape's ends. The reels come
    // last: pushed together they stand in front of the wheel between them.
    const auto drawReel = [&] (juce::Point<float> centre, float radius, float angle)
    {
        within (g, DeckPicture::wheelArea (centre, radius), [&] { drawWheel (g, centre, radius, angle); });
    };

    drawReel (picture.idler, DeckGeometry::idlerRadius, picture.angles.idler);
    drawReel (picture.leftReel, DeckGeometry::reelRadius, picture.angles.leftReel);
    drawReel (picture.rightReel, DeckGeometry::reelRadius, picture.angles.rightReel);
}

void drawTapeHead (juce::Graphics& g, juce::Rectangle<float> r, bool isPlaybackHead)
{
    g.setColour (juce::Colour (0xff071018));
    g.fillRoundedRectangle (r.expanded (2.4f), 4.8f);
    g.setColour (juce::Colour (0xff87959a));
    g.fillRoundedRectangle (r, 3.6f);

    const auto face = r.reduced (5.4f, 4.8f);
    g.setGradientFill ({ juce::Colour (0xffe1e3df), face.getTopLeft(), juce::Colour (0xff61717a), face.getBottomRight(),
                         false });
    g.fillRoundedRectangle (face, 2.4f);

    const float gapHeight = juce::jmax (2.0f, face.getHeight() - 4.8f);
    g.setColour (juce::Colour (0xff182b37));
    g.fillRect (juce::Rectangle<float> (1.8f, gapHeight).withCentre (face.getCentre()));

    // Copper lamp on the record head, teal on the playback head.
    g.setColour (juce::Colour (isPlaybackHead ? 0xff5ea699 : 0xffae693f));
    g.fillEllipse (RetroDrawing::disc ({ r.getCentreX(), r.getBottom() - 4.2f }, 2.0f));
}

void drawTapeReel (juce::Graphics& g, juce::Point<float> c, float r, float angle)
{
    drawWheelBelowWindows (g, c, r);
    drawWheelWindows (g, c, r, angle);
    drawWheelHub (g, c, r);
}

void drawWheelBelowWindows (juce::Graphics& g, juce::Point<float> c, float r)
{
    g.setColour (juce::Colour (0xff05090c));
    g.fillEllipse (RetroDrawing::disc (c, 2.0f * (r + 4.0f)));

    const auto flange = RetroDrawing::disc (c, 2.0f * r);
    juce::ColourGradient flangeFill (juce::Colour (0xfff0f1ee), flange.getTopLeft(), juce::Colour (0xff7d898e),
                                     flange.getBottomRight(), false);
    flangeFill.addColour (0.48, juce::Colour (0xffc8cdcc));
    g.setGradientFill (flangeFill);
    g.fillEllipse (flange);

    drawCircle (g, c, r - 2.0f, 1.2f, juce::Colour (0xb2f5f5f1));
    drawCircle (g, c, r, 2.0f, juce::Colour (0xff53636a));
    drawCircle (g, c, r - 9.0f, 1.0f, juce::Colour (0x4766747a));
}

void drawWheelWindows (juce::Graphics& g, juce::Point<float> c, float r, float angle)
{
    // The windows are the only thing that shows the reel turning.
    for (int i = 0; i < 3; ++i)
    {
        const auto window = reelWindow (c, r, angle + juce::MathConstants<float>::twoPi * (float) i / 3.0f);
        g.setColour (juce::Colour (0xff162833));
        g.fillPath (window);
        g.setColour (juce::Colour (0xb8f0f1ed));
        g.strokePath (window, juce::PathStrokeType (1.4f));
    }
}

void drawWheelHub (juce::Graphics& g, juce::Point<float> c, float r)
{
    const float s = r / DeckGeometry::reelRadius;
    g.setColour (juce::Colour (0xff516169));
    g.fillEllipse (RetroDrawing::disc (c, 18.0f * s));
    g.setColour (juce::Colour (0xffe7e9e5));
    g.fillEllipse (RetroDrawing::disc (c, 14.0f * s));
    g.setColour (juce::Colour (0xffb17a3e));
    g.drawEllipse (RetroDrawing::disc (c, 10.0f * s), juce::jmax (1.4f * s, 0.7f));
    g.setColour (juce::Colour (0xff263c4a));
    g.fillEllipse (RetroDrawing::disc (c, 5.5f * s));
}
} // namespace DeckDrawing
