#pragma once

#include "editor/DeckGeometry.h"

// Where each moving part of the tape deck is drawn at one moment (the heads,
// the idler on its arm, the two tape paths and the three wheels), and the
// area of the panel each part's drawing can touch. Painting draws from it;
// the animation tick compares the picture it last asked for with the one of
// the moment and repaints only where the parts that moved are and were.
struct DeckPicture
{
    // How far each wheel has turned, radians.
    struct ReelAngles
    {
        float leftReel = 0.0f;
        float rightReel = 0.0f;
        float idler = 0.0f;
    };

    static DeckPicture of (const DeckGeometry::DeckState&, const ReelAngles&);

    juce::Rectangle<float> recordHead, playbackHead;
    juce::Point<float> idlerPivot, idler;
    juce::Path upperTape, lowerTape;
    juce::Point<float> leftReel, rightReel;
    ReelAngles angles;

    // All a part's drawing can touch, in panel coordinates.
    static juce::Rectangle<float> headArea (juce::Rectangle<float> head);
    static juce::Rectangle<float> armArea (juce::Point<float> pivot, juce::Point<float> idler);
    static juce::Rectangle<float> tapeArea (const juce::Path& tape);
    static juce::Rectangle<float> wheelArea (juce::Point<float> centre, float radius);

    // The smallest rectangle of panel pixels that holds every pixel that
    // differs between the two pictures: each part that moved or turned,
    // where it was and where it is now. Empty when nothing moved. One
    // rectangle rather than one per part: painting under a clip of many
    // rectangles costs more than the few pixels it would spare.
    // It holds every part of `after` it reaches whole: JUCE draws a shape
    // that a clip's right edge cuts through a shade lighter in the last
    // column, so a part cut by the area would not match its pixels outside.
    static juce::Rectangle<int> changedArea (const DeckPicture& before, const DeckPicture& after);

    // `area` grown until every part of `picture` lies wholly inside or
    // wholly outside it.
    static juce::Rectangle<int> wholePartsOf (const DeckPicture& picture, juce::Rectangle<int> area);
};
