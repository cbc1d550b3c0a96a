// The panel's face, painted afresh on every repaint from the editor's current
// state: background, title plate, meters, the tape deck and the reverb-tank
// section. Knobs, switches and lamps are child components drawn on top of
// this by RetroLookAndFeel.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/ClippedDrawing.h"
#include "editor/PanelDrawing.h"
#include "editor/RetroDrawing.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float upperTapeShadowDrop = 1.5f;
constexpr float lowerTapeShadowDrop = 1.7f;
constexpr float springFrameCorner = 7.0f;

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    ClippedDrawing::within (g, RetroDrawing::disc (centre, 16.0f), [&] { PanelDrawing::drawScrew (g, centre); });
}

// Panel screws sit 29 px in from the corners; the right-hand pair stays at
// the panel's design width.
void drawPanelScrews (juce::Graphics& g, float height)
{
    for (const auto centre : { juce::Point<float> (29.0f, 29.0f), juce::Point<float> (731.0f, 29.0f),
                               juce::Point<float> (29.0f, height - 29.0f), juce::Point<float> (731.0f, height - 29.0f) })
        drawScrew (g, centre);
}

// Tank screws sit 13 px in from the tank's corners, except the top-right
// one: the spring window's frame reaches that corner, so that screw sits
// 13 px below the window instead.
void drawTankScrews (juce::Graphics& g, juce::Rectangle<float> tank, juce::Rectangle<float> springWindow)
{
    const auto inner = tank.reduced (13.0f);
    const juce::Point<float> besideTheWindow (inner.getRight(), springWindow.getBottom() + 13.0f);

    for (const auto centre : { inner.getTopLeft(), besideTheWindow, inner.getBottomLeft(), inner.getBottomRight() })
        drawScrew (g, centre);
}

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

juce::Rectangle<float> titlePlateBounds (float width)
{
    return { (width - 354.0f) / 2.0f, 24.0f, 354.0f, 65.0f };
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

void LoopwrightAudioProcessorEditor::paint (juce::Graphics& g)
{
    using ClippedDrawing::within;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto deck = getDeckState();
    const auto idler = DeckGeometry::loopIdlerCentre (deck);
    // Plain variables rather than structured bindings: lambdas below capture
    // them, which C++17 allows only for variables (clang holds to that).
    const auto heads = DeckGeometry::tapeHeadBounds (deck);
    const auto recordHead = heads.first;
    const auto playbackHead = heads.second;
    const auto springFrame = springWindowBounds.expanded (4.0f);

    {
        // Everything up to the tank panel lies under the spring window's
        // opaque frame there, so that part is left out until the window.
        const juce::Graphics::ScopedSaveState underTheSpringWindow (g);
        ClippedDrawing::excludeCoveredBy (g, springFrame, springFrameCorner);

        PanelDrawing::drawPanel (g, width, height);
        drawPanelScrews (g, height);
        within (g, titlePlateBounds (width).expanded (3.0f), [&] { PanelDrawing::drawTitlePlate (g, width); });

        for (const auto* meter : { &inputMeter, &outputMeter })
            within (g, meter->getMeterBounds().expanded (5.0f), [&] { meter->paintStaticLayer (g); });

        // The reel tracks stay at the reels' resting places whatever the offsets.
        const float reelY = deckBounds.getY() + 63.0f;

        for (const auto centre : { juce::Point<float> (deckBounds.getX() + 96.0f, reelY),
                                   juce::Point<float> (deckBounds.getRight() - 96.0f, reelY) })
            within (g, PanelDrawing::reelTrackBounds (centre).expanded (6.0f),
                    [&] { PanelDrawing::drawReelTrack (g, centre); });

        within (g, headRailBounds (deckBounds).expanded (5.0f), [&] { drawHeadRail (g, deckBounds); });
        within (g, recordHead.expanded (4.0f), [&] { drawTapeHead (g, recordHead, false); });
        within (g, playbackHead.expanded (4.0f), [&] { drawTapeHead (g, playbackHead, true); });

        const auto pivot = DeckGeometry::idlerPivot (deckBounds);
        within (g, juce::Rectangle<float> (pivot, idler).expanded (14.0f),
                [&] { PanelDrawing::drawIdlerArm (g, pivot, idler); });

        for (const auto& span : { std::pair (DeckGeometry::upperTapePath (deck), upperTapeShadowDrop),
                                  std::pair (DeckGeometry::lowerTapePath (deck), lowerTapeShadowDrop) })
            within (g, span.first.getBounds().expanded (7.0f), [&] { PanelDrawing::strokeTape (g, span.first, span.second); });

        // The idler wheel and the reels cover the tape's ends. The reels come
        // last: pushed together they stand in front of the wheel between them.
        const auto drawReel = [&] (juce::Point<float> centre, float radius, float angle)
        {
            within (g, RetroDrawing::disc (centre, 2.0f * radius + 12.0f),
                    [&] { drawTapeReel (g, centre, radius, angle); });
        };

        drawReel (idler, DeckGeometry::idlerRadius, idlerAngle);
        drawReel (DeckGeometry::leftReelCentre (deck), DeckGeometry::reelRadius, leftReelAngle);
        drawReel (DeckGeometry::rightReelCentre (deck), DeckGeometry::reelRadius, rightReelAngle);

        within (g, tankPanelBounds.expanded (5.0f), [&] { PanelDrawing::drawTankPanel (g, tankPanelBounds); });
    }

    within (g, springFrame.expanded (2.0f), [&] { springWindow.paintStaticLayer (g); });

    const juce::Rectangle<float> labelPlate (tankPanelBounds.getX() + 22.0f, springWindowBounds.getCentreY() - 24.0f,
                                             112.0f, 48.0f);
    within (g, labelPlate.expanded (3.0f), [&] { PanelDrawing::drawTankLabelPlate (g, labelPlate); });
    drawTankScrews (g, tankPanelBounds, springWindowBounds);
}

void LoopwrightAudioProcessorEditor::drawTapeHead (juce::Graphics& g, juce::Rectangle<float> r,
                                                   bool isPlaybackHead) const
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

void LoopwrightAudioProcessorEditor::drawTapeReel (juce::Graphics& g, juce::Point<float> c, float r, float angle)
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

    // The windows are the only thing that shows the reel turning.
    for (int i = 0; i < 3; ++i)
    {
        const auto window = reelWindow (c, r, angle + juce::MathConstants<float>::twoPi * (float) i / 3.0f);
        g.setColour (juce::Colour (0xff162833));
        g.fillPath (window);
        g.setColour (juce::Colour (0xb8f0f1ed));
        g.strokePath (window, juce::PathStrokeType (1.4f));
    }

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
