#pragma once

#include "editor/DeckGeometry.h"

// Which part of the drawn deck a press at a point takes hold of. The parts
// are tried in a fixed order and the first that is hit wins, so where parts
// overlap the idler beats everything, a head beats a reel and a reel beats
// the tape:
//
//   1. the loop idler, within 26 px of its centre
//   2. the record head, then the playback head, inside the head rectangle
//      grown by 5 px on every side (left and top edges inside, right and
//      bottom edges outside)
//   3. the left reel, then the right reel, within 54 px of its centre
//   4. the tape spans in the order 2, 1, 3, 4, 5: the nearest within 12 px
//      of the tape as drawn, a tie going to the span tried first
namespace DeckHitTest
{
    inline constexpr float idlerGrabRadius = 26.0f;
    inline constexpr float headGrabMargin = 5.0f;
    inline constexpr float reelGrabRadius = DeckGeometry::reelRadius;
    inline constexpr float tapeGrabDistance = 12.0f;

    enum class Part { none, idler, recordHead, playbackHead, leftReel, rightReel, tapeSpan };

    struct Hit
    {
        Part part = Part::none;
        int tapeSpan = 0;   // 1 to 5 when the part is a tape span, else 0
    };

    Hit find (const DeckGeometry::DeckState&, juce::Point<float> position);

    // The nearest tape span within the grab distance, 0 when there is none.
    int nearestTapeSpan (const DeckGeometry::DeckState&, juce::Point<float> position);
}
