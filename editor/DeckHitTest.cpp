#include "editor/DeckHitTest.h"

namespace DeckHitTest
{
namespace
{
// The upper spans come first, so where the tape runs close to itself near
// the idler the upper tape is taken.
constexpr int tapeSpanTestOrder[] = { 2, 1, 3, 4, 5 };

bool isWithin (juce::Point<float> position, juce::Point<float> centre, float radius)
{
    return position.getDistanceFrom (centre) <= radius;
}
} // namespace

int nearestTapeSpan (const DeckGeometry::DeckState& state, juce::Point<float> position)
{
    int nearest = 0;
    float bestDistance = tapeGrabDistance;

    for (const int span : tapeSpanTestOrder)
    {
        // Measured to the tape as drawn, curves, flutter and a swinging
        // pluck included, so the tape is taken wherever it is seen.
        juce::Point<float> pointOnSpan;
        DeckGeometry::tapeSpanPath (state, span).getNearestPoint (position, pointOnSpan);
        const float distance = position.getDistanceFrom (pointOnSpan);

        if (distance < bestDistance)
        {
            nearest = span;
            bestDistance = distance;
        }
    }

    return nearest;
}

Hit find (const DeckGeometry::DeckState& state, juce::Point<float> position)
{
    if (isWithin (position, DeckGeometry::loopIdlerCentre (state), idlerGrabRadius))
        return { Part::idler };

    const auto [record, playback] = DeckGeometry::tapeHeadBounds (state);

    if (record.expanded (headGrabMargin).contains (position))
        return { Part::recordHead };

    if (playback.expanded (headGrabMargin).contains (position))
        return { Part::playbackHead };

    if (isWithin (position, DeckGeometry::leftReelCentre (state), reelGrabRadius))
        return { Part::leftReel };

    if (isWithin (position, DeckGeometry::rightReelCentre (state), reelGrabRadius))
        return { Part::rightReel };

    if (const int span = nearestTapeSpan (state, position); span != 0)
        return { Part::tapeSpan, span };

    return {};
}
} // namespace DeckHitTest
