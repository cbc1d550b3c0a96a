#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <utility>

// Where every part of the drawn tape deck sits, as plain numbers: painting,
// the deck gestures and the deck tooltips all place and hit-test the deck
// through these functions, so a part is grabbed exactly where it is drawn.
// Nothing here draws. Positions are editor pixels, y downwards.
//
//   tapeHeadBounds     the record head and the playback head rectangles
//                      (23.4 x 18, tops at deck.bottom - 41), placed by the
//                      delay within its delay-mode range and the head offset
//   leftReelCentre,    the two reel centres: resting positions plus the user
//   rightReelCentre    and reel-LFO offsets (236, 157) and (524, 157) at rest
//   loopIdlerCentre    the idler wheel centre, swaying with the tape slack,
//                      the tape speed and the brake
//   idlerPivot         the fixed pivot of the idler's tension arm
//   idlerArmDirection  the arm's direction from the pivot to the idler, its
//                      length taken as at least 1 (never a division by zero)
//   tapeFlutter        the three flutter offsets f1 (near the left reel),
//                      f2 (idler and heads) and f3 (near the right reel)
//   pluckSag           how far a tape span (1 to 5) is pushed down by a pluck
//   upperTapePath      the tape from the right reel, under the idler, to the
//                      left reel
//   lowerTapePath      the tape from the left reel across both heads to the
//                      right reel
//   tapeSpanPath       one tape span (1 to 5) as drawn: the stretch of the
//                      upper or lower tape path between a reel, the idler or
//                      a head, which a pluck takes hold of
namespace DeckGeometry
{
    inline constexpr float reelRadius = 54.0f;
    inline constexpr float idlerRadius = 18.0f;

    // Everything the deck's positions depend on: the editor's deck rectangle,
    // its gesture and animation members, and the raw "delay" and "delayMode"
    // parameter values.
    struct DeckState
    {
        juce::Rectangle<float> deck { 140.0f, 94.0f, 480.0f, 158.0f };
        float leftReelOffset = 0.0f;
        float rightReelOffset = 0.0f;
        float headCenterOffset = 0.0f;
        float leftReelLfoOffset = 0.0f;
        float rightReelLfoOffset = 0.0f;
        float tapeWobblePhase = 0.0f;     // radians
        float tapeSpeedNorm = 1.0f;       // tape speed / 7.5 ips
        float brakeAmount = 0.0f;         // 0 to 1
        int grabbedTapeSpan = 0;          // 0 none, 1 to 5
        float tapePluck = 0.0f;
        float delay = 4.0f;               // seconds
        float delayMode = 1.0f;           // below 0.5 short range, else long
    };

    struct TapeFlutter
    {
        float f1 = 0.0f;
        float f2 = 0.0f;
        float f3 = 0.0f;
    };

    // First the record head, second the playback head.
    std::pair<juce::Rectangle<float>, juce::Rectangle<float>> tapeHeadBounds (const DeckState&);

    juce::Point<float> leftReelCentre (const DeckState&);
    juce::Point<float> rightReelCentre (const DeckState&);
    juce::Point<float> loopIdlerCentre (const DeckState&);
    juce::Point<float> idlerPivot (juce::Rectangle<float> deck);
    juce::Point<float> idlerArmDirection (juce::Point<float> pivot, juce::Point<float> idlerCentre);

    TapeFlutter tapeFlutter (const DeckState&);
    float pluckSag (const DeckState&, int span);

    // One curve of a tape path: cubic, or quadratic when `quadratic` (then
    // control2 is unused).
    struct TapeCurve
    {
        juce::Point<float> start, control1, control2, end;
        bool quadratic = false;
    };

    // The upper tape: span 2, round under the idler, span 1. The lower tape:
    // spans 3, 4 and 5. Each with flutter and pluck, as painted.
    std::array<TapeCurve, 3> upperTapeCurves (const DeckState&);
    std::array<TapeCurve, 3> lowerTapeCurves (const DeckState&);

    juce::Path upperTapePath (const DeckState&);
    juce::Path lowerTapePath (const DeckState&);

    // Tape spans: 1 upper left (idler to left reel), 2 upper right (right reel
    // to idler), 3 lower left (left reel to record head), 4 between the heads,
    // 5 lower right (playback head to right reel), each the curve the tape
    // path draws there; a span outside 1 to 5 is an empty path.
    inline constexpr int tapeSpanCount = 5;
    juce::Path tapeSpanPath (const DeckState&, int span);

    // The point `proportion` (0 to 1) of the way along a span as drawn.
    juce::Point<float> pointAlongTapeSpan (const DeckState&, int span, float proportion);
}
