// Where the deck's heads, reels, idler and tape sit, as plain numbers, and
// that the editor places them from its own state and parameters.

#include "editor/DeckGeometry.h"
#include "parameters/ParameterIds.h"
#include "tests/editor/DeckTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using DeckGeometry::DeckState;

constexpr float shortMode = 0.0f;
constexpr float longMode = 1.0f;

// A wobble phase at which the idler's vertical sway term sin(1.83 t + 0.4)
// is zero, so its height shows the sag, the brake and the swing alone.
const float swayFreePhase = -0.4f / 1.83f;

DeckState deckWith (float delayMode, float delay, float headCenterOffset = 0.0f)
{
    DeckState s;
    s.delayMode = delayMode;
    s.delay = delay;
    s.headCenterOffset = headCenterOffset;
    return s;
}

// Every point of a path in order: a start point, three per cubic, two per
// quadratic.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        using Type = juce::Path::Iterator::PathElementType;

        if (it.elementType == Type::startNewSubPath || it.elementType == Type::lineTo)
            points.push_back ({ it.x1, it.y1 });
        else if (it.elementType == Type::quadraticTo)
            points.insert (points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 } });
        else if (it.elementType == Type::cubicTo)
            points.insert (points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
    }

    return points;
}

struct HeadCase
{
    const char* what;
    float delayMode;
    float delay;
    float headCenterOffset;
    float recordCentreX;
    float playbackCentreX;
};

TEST (DeckGeometryTest, HeadsArePlacedByTheDelayInItsRangeAndTheHeadOffset)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const HeadCase cases[] = {
        { "short range start", shortMode, 0.01f, 0.0f, 369.0f, 391.0f },
        { "short range start ignores the offset", shortMode, 0.01f, 50.0f, 369.0f, 391.0f },
        { "short range end ignores the offset", shortMode, 2.0f, -50.0f, 215.0f, 545.0f },
        { "long range start", longMode, 2.0f, 40.0f, 369.0f, 391.0f },
        { "long range end", longMode, 120.0f, 40.0f, 215.0f, 545.0f },
        { "mid-travel, offset within the limit", longMode, 12.0f, 30.0f, 322.0f, 498.0f },
        { "mid-travel, offset beyond +77", shortMode, 0.25f, 200.0f, 369.0f, 545.0f },
        { "mid-travel, offset beyond -77", shortMode, 0.25f, -200.0f, 215.0f, 391.0f },
        { "above the short range", shortMode, 5.0f, 0.0f, 215.0f, 545.0f },
        { "below the short range", shortMode, -1.0f, 0.0f, 369.0f, 391.0f },
        { "below the long range", longMode, 0.5f, 0.0f, 369.0f, 391.0f },
        { "a delay that is not a number", longMode, nan, 0.0f, 369.0f, 391.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto [record, playback] = DeckGeometry::tapeHeadBounds (deckWith (c.delayMode, c.delay, c.headCenterOffset));

        EXPECT_NEAR (record.getCentreX(), c.recordCentreX, 0.01f);
        EXPECT_NEAR (playback.getCentreX(), c.playbackCentreX, 0.01f);

        for (const auto& head : { record, playback })
        {
            EXPECT_FLOAT_EQ (head.getY(), 211.0f);
            EXPECT_FLOAT_EQ (head.getWidth(), 23.4f);
            EXPECT_FLOAT_EQ (head.getHeight(), 18.0f);
        }
    }
}

TEST (DeckGeometryTest, ReelCentresFollowTheUserAndLfoOffsets)
{
    DeckState s;
    EXPECT_EQ (DeckGeometry::leftReelCentre (s), juce::Point<float> (236.0f, 157.0f));
    EXPECT_EQ (DeckGeometry::rightReelCentre (s), juce::Point<float> (524.0f, 157.0f));

    s.leftReelOffset = 10.0f;
    s.leftReelLfoOffset = -3.0f;
    s.rightReelOffset = -90.0f;
    s.rightReelLfoOffset = 4.5f;
    EXPECT_EQ (DeckGeometry::leftReelCentre (s), juce::Point<float> (243.0f, 157.0f));
    EXPECT_EQ (DeckGeometry::rightReelCentre (s), juce::Point<float> (438.5f, 157.0f));
}

TEST (DeckGeometryTest, IdlerSwingsAtMost32PixelsAndRisesOnItsParabola)
{
    struct Case
    {
        float bothReelsOffset;
        float expectedX;
        float expectedY;
    };

    // With the reels at their resting distance the idler hangs 69 px below
    // the deck's top; at the 32 px limit it is 32^2 / 112 = 9.14 px higher.
    const Case cases[] = {
        { 90.0f, 412.0f, 163.0f - 1024.0f / 112.0f },
        { -90.0f, 348.0f, 163.0f - 1024.0f / 112.0f },
        { 40.0f, 412.0f, 163.0f - 1024.0f / 112.0f },
        { 20.0f, 400.49f, 163.0f - 20.49f * 20.49f / 112.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bothReelsOffset);
        DeckState s;
        s.tapeWobblePhase = swayFreePhase;
        s.leftReelOffset = s.rightReelOffset = c.bothReelsOffset;

        const auto idler = DeckGeometry::loopIdlerCentre (s);
        EXPECT_NEAR (idler.x, c.expectedX, 0.01f);
        EXPECT_NEAR (idler.y, c.expectedY, 0.01f);
    }
}

TEST (DeckGeometryTest, ReelSpreadBeyondItsLimitsLeavesTheIdlerAtTheLimit)
{
    // Left reel moved in by a, right reel by -a: the reels are 288 - 2a apart
    // and their midpoint stays on the deck centre.
    const auto idlerWithReelsMovedIn = [] (float a)
    {
        DeckState s;
        s.tapeWobblePhase = 1.0f;
        s.leftReelOffset = a;
        s.rightReelOffset = -a;
        return DeckGeometry::loopIdlerCentre (s);
    };

    // 0.45 x 288 = 129.6 px apart and 1.55 x 288 = 446.4 px apart. Closer
    // than 129.6 px the wheel sinks into the notch below the reels, by 20 px
    // when they touch (108 px apart), and sideways it stays put.
    EXPECT_NEAR (idlerWithReelsMovedIn (90.0f).y, idlerWithReelsMovedIn (79.2f).y + 20.0f, 1.0e-4f);
    EXPECT_NEAR (idlerWithReelsMovedIn (84.6f).y, idlerWithReelsMovedIn (79.2f).y + 10.0f, 1.0e-4f);
    EXPECT_EQ (idlerWithReelsMovedIn (90.0f).x, idlerWithReelsMovedIn (79.2f).x);
    EXPECT_EQ (idlerWithReelsMovedIn (-90.0f), idlerWithReelsMovedIn (-79.2f));
    EXPECT_NE (idlerWithReelsMovedIn (70.0f).y, idlerWithReelsMovedIn (79.2f).y);
    EXPECT_NE (idlerWithReelsMovedIn (-70.0f).y, idlerWithReelsMovedIn (-79.2f).y);

    // Reels pushed together let the idler sag 2.5 x 0.55 px lower; pulled
    // apart they lift it by as much.
    const auto restingHeightAt = [] (float a)
    {
        DeckState s;
        s.tapeWobblePhase = swayFreePhase;
        s.leftReelOffset = a;
        s.rightReelOffset = -a;
        return DeckGeometry::loopIdlerCentre (s).y;
    };

    EXPECT_NEAR (restingHeightAt (79.2f), 163.0f + 1.375f, 0.01f);
    EXPECT_NEAR (restingHeightAt (90.0f), 163.0f + 1.375f + 20.0f, 0.01f);
    EXPECT_NEAR (restingHeightAt (-90.0f), 163.0f - 1.375f, 0.01f);
}

TEST (DeckGeometryTest, BrakeDropsTheIdlerAndTheOuterLowerSpans)
{
    DeckState released;
    released.tapeWobblePhase = swayFreePhase;
    released.leftReelOffset = released.rightReelOffset = 90.0f;   // idler held at its 32 px swing
    auto braked = released;
    braked.brakeAmount = 1.0f;

    const float shiver = 2.8f * std::sin (3.7f * swayFreePhase + 0.6f);
    EXPECT_NEAR (DeckGeometry::loopIdlerCentre (braked).y - DeckGeometry::loopIdlerCentre (released).y,
                 9.0f + shiver, 0.01f);

    // Lower path: only the outer spans' reel-side control points drop, by 8 px.
    const auto before = pointsOf (DeckGeometry::lowerTapePath (released));
    const auto after = pointsOf (DeckGeometry::lowerTapePath (braked));
    ASSERT_EQ (before.size(), 9u);
    ASSERT_EQ (after.size(), 9u);

    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE (i);
        const float drop = (i == 1 || i == 7) ? 8.0f : 0.0f;
        EXPECT_FLOAT_EQ (after[i].x, before[i].x);
        EXPECT_NEAR (after[i].y - before[i].y, drop, 1.0e-4f);
    }
}

TEST (DeckGeometryTest, PluckBendsOnlyTheGrabbedSpan)
{
    struct Case
    {
        int span;
        float pluck;
        std::vector<size_t> upperMoved;
        std::vector<size_t> lowerMoved;
    };

    // Points: 0 start; 1-3 first curve; 4-5 middle curve; 6-8 last curve.
    const Case cases[] = {
        { 0, 1.0f, {}, {} },
        { 3, 0.0f, {}, {} },
        { 1, 0.5f, { 6, 7 }, {} },
        { 2, 0.5f, { 1, 2 }, {} },
        { 3, -0.5f, {}, { 1, 2 } },
        { 4, 0.5f, {}, { 4 } },
        { 5, 1.0f, {}, { 6, 7 } },
    };

    DeckState rest;
    rest.tapeWobblePhase = 0.7f;
    rest.delayMode = shortMode;
    rest.delay = 0.25f;
    rest.headCenterOffset = 30.0f;
    const auto restUpper = pointsOf (DeckGeometry::upperTapePath (rest));
    const auto restLower = pointsOf (DeckGeometry::lowerTapePath (rest));

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("span " + std::to_string (c.span) + ", pluck " + std::to_string (c.pluck));
        auto plucked = rest;
        plucked.grabbedTapeSpan = c.span;
        plucked.tapePluck = c.pluck;

        const auto check = [&c] (const std::vector<juce::Point<float>>& before,
                                 const std::vector<juce::Point<float>>& after, const std::vector<size_t>& moved)
        {
            ASSERT_EQ (after.size(), before.size());

            for (size_t i = 0; i < before.size(); ++i)
            {
                const bool pushed = std::find (moved.begin(), moved.end(), i) != moved.end();
                EXPECT_FLOAT_EQ (after[i].x, before[i].x) << "point " << i;
                EXPECT_NEAR (after[i].y - before[i].y, pushed ? 24.0f * c.pluck : 0.0f, 1.0e-4f) << "point " << i;
            }
        };

        check (restUpper, pointsOf (DeckGeometry::upperTapePath (plucked)), c.upperMoved);
        check (restLower, pointsOf (DeckGeometry::lowerTapePath (plucked)), c.lowerMoved);
    }

    // The span between the heads bends about the head pair's centre, also
    // when the stored offset lies beyond what the delay lets the heads travel.
    EXPECT_FLOAT_EQ (restLower[4].x, 410.0f);

    for (const float storedOffset : { 300.0f, -300.0f })
    {
        const DeckState beyond = deckWith (shortMode, 0.01f, storedOffset);
        const auto [record, playback] = DeckGeometry::tapeHeadBounds (beyond);
        EXPECT_FLOAT_EQ (pointsOf (DeckGeometry::lowerTapePath (beyond))[4].x,
                         (record.getCentreX() + playback.getCentreX()) / 2.0f) << storedOffset;
    }
}

TEST (DeckGeometryTest, LowerTapeCrossesTheHeadsJustAboveTheirCentres)
{
    DeckState s = deckWith (shortMode, 0.25f, 30.0f);
    s.tapeWobblePhase = -0.8f / 1.37f;   // no flutter across the heads
    const auto [record, playback] = DeckGeometry::tapeHeadBounds (s);
    const auto lower = pointsOf (DeckGeometry::lowerTapePath (s));

    EXPECT_NEAR (lower[3].x, record.getCentreX(), 1.0e-4f);
    EXPECT_NEAR (lower[3].y, 215.8f, 1.0e-4f);
    EXPECT_NEAR (lower[5].x, playback.getCentreX(), 1.0e-4f);
    EXPECT_NEAR (lower[5].y, 215.8f, 1.0e-4f);
}

// The lower tape runs from reel to head, between the heads and from head to
// reel without ever crossing itself: at the ends of the delay range, with a
// head beside or under a reel, with the reels pushed together or apart, with
// flutter, the brake and a pluck.
TEST (DeckGeometryTest, LowerTapeNeverCrossesItself)
{
    struct Case
    {
        const char* what;
        DeckState deck;
    };

    const auto with = [] (DeckState s, float leftReel, float rightReel, float wobble = 0.0f)
    {
        s.leftReelOffset = leftReel;
        s.rightReelOffset = rightReel;
        s.tapeWobblePhase = wobble;
        return s;
    };

    auto braked = with (deckWith (longMode, 120.0f), 0.0f, 0.0f, 2.0f);
    braked.brakeAmount = 1.0f;
    auto plucked = with (deckWith (shortMode, 2.0f), 0.0f, 0.0f);
    plucked.grabbedTapeSpan = 3;
    plucked.tapePluck = 1.0f;

    const Case cases[] = {
        { "330 px, reels at rest", with (deckWith (shortMode, 2.0f), 0.0f, 0.0f) },
        { "330 px in the long range, flutter", with (deckWith (longMode, 120.0f), 0.0f, 0.0f, 1.3f) },
        { "330 px, reels 20 px in", with (deckWith (shortMode, 2.0f), 20.0f, -20.0f) },
        { "330 px, reels 50 px in", with (deckWith (shortMode, 2.0f), 50.0f, -50.0f, 4.0f) },
        { "330 px, reels apart", with (deckWith (shortMode, 2.0f), -90.0f, 90.0f) },
        { "reels together, middle of the range", with (deckWith (longMode, 12.0f), 90.0f, -90.0f) },
        { "reels together, heads shifted left", with (deckWith (longMode, 12.0f, -77.0f), 90.0f, -90.0f, 2.5f) },
        { "reels together, 22 px", with (deckWith (shortMode, 0.01f), 90.0f, -90.0f) },
        { "left reel under the record head", with (deckWith (longMode, 4.0f), 80.0f, 0.0f, 5.0f) },
        { "brake at 330 px", braked },
        { "plucked at 330 px", plucked },
    };

    for (const auto& c : cases)
    {
        std::vector<juce::Line<float>> segments;
        const auto tape = DeckGeometry::lowerTapePath (c.deck);   // the iterator holds a reference
        for (juce::PathFlatteningIterator i (tape); i.next();)
            segments.emplace_back (i.x1, i.y1, i.x2, i.y2);

        for (size_t a = 0; a < segments.size(); ++a)
            for (size_t b = a + 2; b < segments.size(); ++b)
            {
                juce::Point<float> crossing;
                ASSERT_FALSE (segments[a].intersects (segments[b], crossing))
                    << c.what << ": the tape crosses itself at " << crossing.toString();
            }
    }
}

TEST (DeckGeometryTest, IdlerArmDirectionNeverDividesByZero)
{
    const juce::Point<float> pivot (380.0f, 111.0f);

    EXPECT_EQ (DeckGeometry::idlerArmDirection (pivot, pivot), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (DeckGeometry::idlerArmDirection (pivot, pivot + juce::Point<float> (0.0f, 0.5f)),
               juce::Point<float> (0.0f, 0.5f));
    EXPECT_EQ (DeckGeometry::idlerArmDirection (pivot, pivot + juce::Point<float> (30.0f, 40.0f)),
               juce::Point<float> (0.6f, 0.8f));
    EXPECT_EQ (DeckGeometry::idlerPivot ({ 140.0f, 94.0f, 480.0f, 158.0f }), juce::Point<float> (380.0f, 111.0f));
}

class DeckPlacementTest : public DeckTest
{
};

TEST_F (DeckPlacementTest, TheDeckIsPlacedFromItsParametersAndOffsets)
{
    setParameter (ParameterIds::delayMode, 0.0f);
    setParameter (ParameterIds::delay, 2.0f);
    openDeck();

    EXPECT_EQ (deck->leftReelCentre(), juce::Point<float> (236.0f, 157.0f));
    EXPECT_EQ (deck->rightReelCentre(), juce::Point<float> (524.0f, 157.0f));

    auto heads = deck->getTapeHeadBounds();
    EXPECT_NEAR (heads.first.getCentreX(), 215.0f, 0.01f);
    EXPECT_NEAR (heads.second.getCentreX(), 545.0f, 0.01f);

    // The heads follow a delay change at once, with no repaint or tick.
    setParameter (ParameterIds::delay, 0.01f);
    heads = deck->getTapeHeadBounds();
    EXPECT_NEAR (heads.first.getCentreX(), 369.0f, 0.01f);
    EXPECT_NEAR (heads.second.getCentreX(), 391.0f, 0.01f);

    EXPECT_EQ (deck->getLoopIdlerCentre(), DeckGeometry::loopIdlerCentre (deck->getDeckState()));
}
} // namespace
