#include "tools/icon/ApplicationIcon.h"

#include "editor/DeckDrawing.h"
#include "editor/DeckGeometry.h"
#include "editor/PanelDrawing.h"

#include <cmath>

namespace
{
// The reel drawing puts a dark rim this far outside a reel's flange.
constexpr float rimWidth = 4.0f;

// The thinnest the drawing's lines get, in icon pixels per deck pixel.
constexpr float smallestLineScale = 0.5f;

// How far the tape's shadow drops, in deck pixels, as on the deck's lower tape.
constexpr float tapeShadowDrop = 1.7f;

// The reel shows one window straight up; the idler is turned a little.
constexpr float reelAngle = -juce::MathConstants<float>::halfPi;
constexpr float idlerAngle = -1.2f;

// A wheel the reel drawing paints: its centre and flange radius in deck
// pixels.
struct Wheel
{
    juce::Point<float> centre;
    float radius;
};

// The tape's straight run from the reel to the idler along their lower-left
// sides, touching both flanges.
juce::Path tapeBetween (const Wheel& reel, const Wheel& idler)
{
    const auto offset = idler.centre - reel.centre;
    const auto distance = offset.getDistanceFromOrigin();
    const auto along = offset / distance;
    const juce::Point<float> across (-along.y, along.x);

    const auto cosine = (reel.radius - idler.radius) / distance;
    const auto normal = along * cosine + across * std::sqrt (1.0f - cosine * cosine);

    juce::Path tape;
    tape.startNewSubPath (reel.centre + normal * reel.radius);
    tape.lineTo (idler.centre + normal * idler.radius);
    return tape;
}
} // namespace

namespace ApplicationIcon
{
juce::Image draw (int size)
{
    juce::Image icon (juce::Image::ARGB, size, size, true);
    juce::Graphics g (icon);

    const auto side = (float) size;
    const auto withIdler = size >= smallestSizeWithIdler;

    // A little air around the wheels, as icon themes leave it, and at least
    // half a pixel so that no rim's edge is cut.
    const auto margin = juce::jmax (0.5f, side / 32.0f);
    const auto reelOuterRadius = withIdler ? 0.4f * side : 0.5f * side - margin;
    const auto idlerOuterRadius = 0.16f * side;

    const auto scale = juce::jmax (reelOuterRadius / (DeckGeometry::reelRadius + rimWidth), smallestLineScale);
    g.addTransform (juce::AffineTransform::scale (scale));

    const auto toDeck = [scale] (float iconPixels) { return iconPixels / scale; };
    const Wheel reel { { toDeck (withIdler ? margin + reelOuterRadius : 0.5f * side),
                         toDeck (withIdler ? margin + reelOuterRadius : 0.5f * side) },
                       toDeck (reelOuterRadius) - rimWidth };

    if (! withIdler)
    {
        DeckDrawing::drawTapeReel (g, reel.centre, reel.radius, reelAngle);
        return icon;
    }

    const auto idlerCentre = toDeck (side - margin - idlerOuterRadius);
    const Wheel idler { { idlerCentre, idlerCentre }, toDeck (idlerOuterRadius) - rimWidth };

    // The wheels cover the tape's ends, as on the deck.
    PanelDrawing::strokeTape (g, tapeBetween (reel, idler), tapeShadowDrop);
    DeckDrawing::drawTapeReel (g, reel.centre, reel.radius, reelAngle);
    DeckDrawing::drawTapeReel (g, idler.centre, idler.radius, idlerAngle);
    return icon;
}
} // namespace ApplicationIcon
