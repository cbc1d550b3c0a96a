// The deck as a control surface: which part a press takes hold of, how a
// drag turns into head spacing, reel offsets and parameter values, and what
// the host and the state hear of it. The laws are checked as plain numbers;
// the deck is driven with real mouse events.

#include "editor/DeckGestureLaws.h"
#include "editor/DeckHitTest.h"
#include "editor/DelayModeRange.h"
#include "state/StateKeys.h"
#include "tests/editor/DeckTestFixture.h"
#include "tests/editor/HostGestureLog.h"

#include <gtest/gtest.h>

namespace
{
using DeckGeometry::DeckState;
using DeckHitTest::Part;

// The deck at rest in the long delay range, with the delay at `delayNorm`
// of that range.
DeckState restingDeck (float delayNorm = 0.5f)
{
    // Only the mode and delay are set; every other field keeps its default, so reels, idler and
    // tape stay at rest.
    DeckState s;
    s.delayMode = 1.0f;
    // `convertFrom0to1` maps 0 to the start of the long range and 1 to its end (2 s and 120 s in
    // the head-drag cases below), so the delay always lies inside that range.
    s.delay = (float) DelayModeRange::forMode (true).convertFrom0to1 (delayNorm);
    return s;
}

//==============================================================================
struct HitCase
{
    const char* what;
    DeckState deck;
    juce::Point<float> position;
    Part part;
    // Zero stands for "no span taken", so cases that hit a head, reel, idler or nothing leave it
    // out and still check it.
    int tapeSpan = 0;
};

// Sets the delay's position in the long range and moves only the right reel, so a head can be
// brought over it.
DeckState deckWithRightReelOffset (float delayNorm, float rightReelOffset)
{
    auto s = restingDeck (delayNorm);
    s.rightReelOffset = rightReelOffset;
    return s;
}

TEST (DeckHitTest, PressesTakeTheFirstPartHitInTheFixedOrder)
{
    // Positions are taken from the geometry, not typed in, so the cases follow the parts wherever
    // the geometry puts them.
    const auto deck = restingDeck();
    const auto idler = DeckGeometry::loopIdlerCentre (deck);
    const auto [record, playback] = DeckGeometry::tapeHeadBounds (deck);
    // Span 4 is the lower span between the heads; 0.5 picks its midpoint.
    const auto middleBetweenHeads = DeckGeometry::pointAlongTapeSpan (deck, 4, 0.5f);

    // With the reels apart and the delay at its end, the playback head sits
    // on the lower edge of the right reel (reel centre 544, 157; head at 545).
    const auto headOverReel = deckWithRightReelOffset (1.0f, 20.0f);

    // Several pairs sit just either side of a limit: the 5 px grab margin around a head (+5 is
    // outside, +4.99 inside), the 54 px reel radius (inclusive) and the 11 to 12 px reach of a
    // span.
    const HitCase cases[] = {
        { "idler centre", deck, idler, Part::idler },
        { "26 px from the idler", deck, idler + juce::Point<float> (0.0f, -26.0f), Part::idler },
        { "idler where the upper right span meets it", deck, DeckGeometry::upperTapeCurves (deck)[0].end, Part::idler },
        { "record head grab area, top-left corner", deck, record.getTopLeft() - juce::Point<float> (5.0f, 5.0f), Part::recordHead },
        { "playback head centre", deck, playback.getCentre(), Part::playbackHead },
        { "on the playback head's right grab edge: the tape drawn beside it", deck,
          { playback.getRight() + 5.0f, playback.getBottom() }, Part::tapeSpan, 5 },
        { "just inside that edge", deck, { playback.getRight() + 4.99f, playback.getBottom() }, Part::playbackHead },
        { "on the playback head's bottom grab edge", deck, { playback.getCentreX(), playback.getBottom() + 5.0f }, Part::none },
        { "head over a reel", headOverReel, { 545.0f, 208.0f }, Part::playbackHead },
        { "left reel at exactly 54 px", deck, { 236.0f - 54.0f, 157.0f }, Part::leftReel },
        { "left reel at 54.5 px", deck, { 236.0f - 54.5f, 157.0f }, Part::none },
        { "right reel centre", deck, { 524.0f, 157.0f }, Part::rightReel },
        { "middle of the span between the heads", deck, middleBetweenHeads, Part::tapeSpan, 4 },
        { "11 px below that span", deck, middleBetweenHeads + juce::Point<float> (0.0f, 11.0f), Part::tapeSpan, 4 },
        { "12 px below that span", deck, middleBetweenHeads + juce::Point<float> (0.0f, 12.0f), Part::none },
        { "middle of the upper left span", deck, DeckGeometry::pointAlongTapeSpan (deck, 1, 0.5f), Part::tapeSpan, 1 },
        { "empty panel", deck, { 20.0f, 20.0f }, Part::none },
    };

    for (const auto& c : cases)
    {
        // A single lookup yields both the part and, for `Part::tapeSpan`, which span.
        const auto hit = DeckHitTest::find (c.deck, c.position);
        EXPECT_EQ (hit.part, c.part) << c.what;
        EXPECT_EQ (hit.tapeSpan, c.tapeSpan) << c.what;
    }
}

TEST (DeckHitTest, EqualDistancesGoToTheSpanTestedFirst)
{
    const auto deck = restingDeck();

    // Spans 3 and 4 meet at the record head, 5 and 4 at the playback head;
    // 3 is tested before 4 and 4 before 5.
    const auto betweenHeads = DeckGeometry::lowerTapeCurves (deck)[1];
    // The first point of the between-heads curve is the record head, where spans 3 and 4 are
    // equally near; the tie goes to 3.
    EXPECT_EQ (DeckHitTest::nearestTapeSpan (deck, betweenHeads.start), 3);
    // Its last point is the playback head, shared by spans 4 and 5; 4 wins because it is tested
    // first.
    EXPECT_EQ (DeckHitTest::nearestTapeSpan (deck, betweenHeads.end), 4);
}

//==============================================================================
struct HeadDragCase
{
    const char* what;
    bool recordHead;
    // Spacing between the head centres and the pair's centre offset at the press, then the
    // horizontal drag in px.
    float spacingAtPress, centreAtPress, dx;
    float spacing, centre;
};

TEST (DeckGestureLaws, HeadDragsMoveTheGrabbedHeadWithinTheSpacingAndCentreLimits)
{
    // First case: the playback head moves 20 px right from a 176 px spacing, so the spacing
    // becomes 196 and the centre moves by half the drag, to 10. Dragging the record head right
    // narrows the pair instead.
    const HeadDragCase cases[] = {
        { "playback head 20 px right", false, 176.0f, 0.0f, 20.0f, 196.0f, 10.0f },
        { "record head 20 px left", true, 176.0f, 0.0f, -20.0f, 196.0f, -10.0f },
        { "record head 20 px right", true, 176.0f, 0.0f, 20.0f, 156.0f, 10.0f },
        { "centre limit binds: both heads move", false, 176.0f, 77.0f, 20.0f, 196.0f, 67.0f },
        { "playback head far right stops at 330", false, 176.0f, 30.0f, 500.0f, 330.0f, 0.0f },
        { "playback head far left stops at 22", false, 176.0f, 30.0f, -500.0f, 22.0f, 0.0f },
        { "record head far right stops at 22", true, 176.0f, 0.0f, 500.0f, 22.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto drag = DeckGestureLaws::dragHead (c.recordHead, c.spacingAtPress, c.centreAtPress, c.dx);
        EXPECT_FLOAT_EQ (drag.spacing, c.spacing) << c.what;
        EXPECT_FLOAT_EQ (drag.headCenterOffset, c.centre) << c.what;
        // The delay position is linear in the spacing over 22..330 px: 22 gives 0, 330 gives 1,
        // and 196 gives 174 / 308 ≈ 0.565.
        EXPECT_FLOAT_EQ (drag.delayNorm, (c.spacing - 22.0f) / 308.0f) << c.what;
    }
}

struct SpreadCase
{
    const char* what;
    float spread, spreadAtPress, delayAtPress;
    float delay;
};

TEST (DeckGestureLaws, ReelSpreadSetsTheDelayLinearlyOnEachSideOfThePressSpread)
{
    // The spread is 0.5 + (right offset − left offset) / 360: 0.5 at home, 1 with the reels 90 px
    // apart each way, 0 when both are 90 px in, 0.625 for the right reel 45 px out.
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelSpread (0.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelSpread (-90.0f, 90.0f), 1.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelSpread (90.0f, -90.0f), 0.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelSpread (0.0f, 45.0f), 0.625f);

    // The delay is linear on each side of the press spread: above it, press..1 maps to
    // delayAtPress..1, and below it, 0..press maps to 0..delayAtPress. For example, 0.4 + (0.125 /
    // 0.5) × 0.6 = 0.55, and 0.4 × 0.25 / 0.5 = 0.2. A press at either end leaves the delay
    // unchanged there.
    const SpreadCase cases[] = {
        { "right reel 45 px out from home", 0.625f, 0.5f, 0.4f, 0.55f },
        { "at the press spread", 0.5f, 0.5f, 0.4f, 0.4f },
        { "halfway together", 0.25f, 0.5f, 0.4f, 0.2f },
        { "fully apart", 1.0f, 0.5f, 0.4f, 1.0f },
        { "fully together", 0.0f, 0.5f, 0.4f, 0.0f },
        { "pressed fully apart and still there", 1.0f, 1.0f, 0.3f, 0.3f },
        { "pressed fully together and still there", 0.0f, 0.0f, 0.3f, 0.3f },
        { "pressed fully together, then half apart", 0.5f, 0.0f, 0.3f, 0.65f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (DeckGestureLaws::delayNormForSpread (c.spread, c.spreadAtPress, c.delayAtPress), c.delay, 1.0e-6f) << c.what;
}

TEST (DeckGestureLaws, ReelsStopAtTheirTrackEndsAndNudgeByTheirOutwardMove)
{
    // Start offset plus drag, held to the reel's ±90 px track: 0 + 200 stops at 90, and 80 + 5
    // gives 85.
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelOffsetForDrag (0.0f, 200.0f), 90.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelOffsetForDrag (0.0f, -200.0f), -90.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::reelOffsetForDrag (80.0f, 5.0f), 85.0f);

    // Outwards is left for the left reel and right for the right reel.
    EXPECT_FLOAT_EQ (DeckGestureLaws::outwardReelMove (true, 0.0f, -45.0f), 0.25f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::outwardReelMove (false, 0.0f, -45.0f), -0.25f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::outwardReelMove (false, 90.0f, 90.0f), 0.0f);

    // The value plus weight × move, held to 0..1: 0.5 + 0.2 × 0.25 = 0.55, 0.98 + 0.05 stops at 1,
    // and 0.01 − 0.075 stops at 0.
    EXPECT_FLOAT_EQ (DeckGestureLaws::nudged (0.5f, 0.2f, 0.25f), 0.55f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::nudged (0.98f, 0.2f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::nudged (0.01f, -0.3f, 0.25f), 0.0f);
}

TEST (DeckGestureLaws, PluckTargetFollowsThePullUpToAFullPluck)
{
    // The pull is scaled by 1/28 and held to ±1: 14 px gives 0.5, 56 px gives 1, and −40 px stops
    // at −1.
    EXPECT_FLOAT_EQ (DeckGestureLaws::pluckTargetForPull (14.0f), 0.5f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::pluckTargetForPull (-40.0f), -1.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::pluckTargetForPull (56.0f), 1.0f);
    EXPECT_FLOAT_EQ (DeckGestureLaws::pluckTargetForPull (0.0f), 0.0f);
}

//==============================================================================
class DeckGesturesTest : public DeckTest
{
protected:
    void SetUp() override
    {
        openDeck();
        // The log is attached after the deck opens, so it hears only gestures from the test's own
        // presses.
        host = std::make_unique<HostGestureLog> (processor);
    }

    void TearDown() override
    {
        // The log goes before the deck closes; tests that check the gestures ended by a close call
        // `closeDeck` themselves while the log still exists.
        host.reset();
        closeDeck();
    }

    float normalised (const char* id) { return parameter (id).getValue(); }

    // A missing key reads as −999, a value no test expects, so an absent property fails the check.
    double stateProperty (const char* key) { return (double) processor.getPanelProperty (key, -999.0); }

    // With an empty default, a missing key or one stored as another type reads false; this checks
    // the offset is kept as a double.
    bool stateHoldsDouble (const char* key) { return processor.getPanelProperty (key, {}).isDouble(); }

    float delayNormInLongRange() { return (float) DelayModeRange::normalise (rawValue ("delay"), true); }

    // Sets the long mode and then a delay in seconds taken from the long range at position `n`.
    void setDelayNormInLongRange (float n)
    {
        setParameter ("delayMode", 1.0f);
        setParameter ("delay", (float) DelayModeRange::forMode (true).convertFrom0to1 (n));
    }

    bool cursorIsDraggingHand() const
    {
        return deck->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    juce::Point<float> spanMiddle (int span) const
    {
        // Halfway along a span, as the deck's current state places it.
        return DeckGeometry::pointAlongTapeSpan (deck->getDeckState(), span, 0.5f);
    }

    std::unique_ptr<HostGestureLog> host;
};

TEST_F (DeckGesturesTest, DraggingThePlaybackHeadWidensThePairAndSetsTheDelay)
{
    const auto [recordBefore, playbackBefore] = deck->getTapeHeadBounds();
    const float spacingBefore = playbackBefore.getCentreX() - recordBefore.getCentreX();

    // A head press begins the delay gesture only, and the cursor becomes the dragging hand.
    mouse->press (playbackBefore.getCentre());
    EXPECT_EQ (host->gestures, juce::StringArray ("begin delay"));
    EXPECT_TRUE (cursorIsDraggingHand());

    // The 3 px vertical part of the drag does not move the heads.
    mouse->dragBy (20.0f, 3.0f);

    const auto [record, playback] = deck->getTapeHeadBounds();
    EXPECT_NEAR (record.getCentreX(), recordBefore.getCentreX(), 0.01f) << "the record head stays put";
    EXPECT_NEAR (playback.getCentreX(), playbackBefore.getCentreX() + 20.0f, 0.01f);
    EXPECT_NEAR (delayNormInLongRange(), (spacingBefore + 20.0f - 22.0f) / 308.0f, 1.0e-4f);

    // Only the playback head moves, so the pair's centre shifts by half the 20 px drag.
    EXPECT_NEAR (offsets().headCenterOffset, 10.0f, 1.0e-3f);
    EXPECT_TRUE (stateHoldsDouble (StateKeys::headCenterOffset));
    EXPECT_NEAR (stateProperty (StateKeys::headCenterOffset), 10.0, 1.0e-3);

    mouse->release();
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "end delay" }));
    EXPECT_FALSE (cursorIsDraggingHand());
    // Zero means no head is held once the mouse is released.
    EXPECT_EQ (deck->getDrag().getDraggedHead(), 0);
}

TEST_F (DeckGesturesTest, HeadsDraggedPastTheEndsSetTheEndsOfTheDelayModeRange)
{
    struct Case
    {
        const char* what;
        bool shortMode;
        bool recordHead;
        float dx;
        float delaySeconds;
    };

    // The long range runs from 2 to 120 s and the short range from 0.01 to 2 s. Widening the pair
    // past 330 px reaches the top of the range, and narrowing it past 22 px reaches the bottom.
    const Case cases[] = {
        { "long range, playback head far right", false, false, 500.0f, 120.0f },
        { "long range, playback head far left", false, false, -500.0f, 2.0f },
        { "long range, record head far left", false, true, -500.0f, 120.0f },
        { "short range, record head far right", true, true, 500.0f, 0.01f },
        { "short range, playback head far right", true, false, 500.0f, 2.0f },
    };

    for (const auto& c : cases)
    {
        setParameter ("delayMode", c.shortMode ? 0.0f : 1.0f);
        setParameter ("delay", c.shortMode ? 0.25f : 12.0f);

        const auto [record, playback] = deck->getTapeHeadBounds();
        mouse->drag ((c.recordHead ? record : playback).getCentre(), c.dx, 0.0f);

        EXPECT_NEAR (rawValue ("delay"), c.delaySeconds, c.delaySeconds * 1.0e-4f) << c.what;
        // At either spacing limit the heads have no room to travel, so the centre offset returns
        // to 0.
        EXPECT_EQ (offsets().headCenterOffset, 0.0f) << c.what << ": no travel at either end";
    }
}

TEST_F (DeckGesturesTest, DraggingTheRightReelOutReshapesTheTapeAndLengthensTheDelay)
{
    setDelayNormInLongRange (0.4f);
    const float feedback = normalised ("feedback");
    const float tone = normalised ("tone");
    const float drive = normalised ("drive");
    const float wow = normalised ("wow");

    mouse->press (deck->rightReelCentre());
    // The right reel takes hold of delay, feedback, tone and drive, in that order.
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "begin feedback", "begin tone", "begin drive" }));

    // In three drag events: the nudges add up to those of one 45 px move.
    mouse->dragBy (10.0f, 0.0f);
    mouse->dragBy (20.0f, -4.0f);
    mouse->dragBy (15.0f, 4.0f);

    // The spread goes from 0.5 to 0.625, so the delay goes from 0.4 to 0.4 + 0.25 × 0.6 = 0.55
    // under the spread law.
    EXPECT_NEAR (delayNormInLongRange(), 0.55f, 1.0e-4f);
    // 45 px outward is a move of 0.25, scaled by each parameter's weight: −0.3 for feedback, −0.24
    // for tone and +0.16 for drive.
    EXPECT_NEAR (normalised ("feedback"), feedback - 0.3f * 0.25f, 1.0e-5f);
    EXPECT_NEAR (normalised ("tone"), tone - 0.24f * 0.25f, 1.0e-5f);
    EXPECT_NEAR (normalised ("drive"), drive + 0.16f * 0.25f, 1.0e-5f);
    EXPECT_EQ (normalised ("wow"), wow) << "the right reel leaves wow alone";

    EXPECT_FLOAT_EQ (offsets().rightReelOffset, 45.0f);
    EXPECT_TRUE (stateHoldsDouble (StateKeys::rightReelOffset));
    EXPECT_DOUBLE_EQ (stateProperty (StateKeys::rightReelOffset), 45.0);

    mouse->release();
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "begin feedback", "begin tone", "begin drive",
                                                    "end delay", "end feedback", "end tone", "end drive" }));
}

TEST_F (DeckGesturesTest, AReelStopsAtTheEndOfItsTrackAndItsNudgesStopWithIt)
{
    mouse->press (deck->leftReelCentre());
    // The left reel takes hold of delay, wow and rate.
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "begin wow", "begin rate" }));

    mouse->dragBy (-90.0f, 0.0f);
    const float wowAtEnd = normalised ("wow");
    const float rateAtEnd = normalised ("rate");
    const float delayAtEnd = rawValue ("delay");

    // The reel is already at −90, so the further 110 px changes neither its offset nor any
    // parameter it nudges.
    mouse->dragBy (-110.0f, 0.0f);
    EXPECT_FLOAT_EQ (offsets().leftReelOffset, -90.0f);
    EXPECT_EQ (normalised ("wow"), wowAtEnd);
    EXPECT_EQ (normalised ("rate"), rateAtEnd);
    EXPECT_EQ (rawValue ("delay"), delayAtEnd);
    EXPECT_DOUBLE_EQ (stateProperty (StateKeys::leftReelOffset), -90.0);

    mouse->release();
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "begin wow", "begin rate",
                                                    "end delay", "end wow", "end rate" }));
}

TEST_F (DeckGesturesTest, AReelDraggedOutAndBackKeepsWhatTheClampsTookOff)
{
    // Wow starts 0.05 below its top; 90 px out would raise it by 0.1.
    parameter ("wow").setValueNotifyingHost (0.95f);

    mouse->press (deck->leftReelCentre());
    mouse->dragBy (-90.0f, 0.0f);
    EXPECT_FLOAT_EQ (normalised ("wow"), 1.0f);

    mouse->dragBy (90.0f, 0.0f);
    mouse->release();

    EXPECT_FLOAT_EQ (offsets().leftReelOffset, 0.0f);
    // The way back lowers wow by the full 0.1, from 1 to 0.9; the 0.05 lost to the clamp on the
    // way out is not returned.
    EXPECT_NEAR (normalised ("wow"), 0.9f, 1.0e-5f);
}

TEST_F (DeckGesturesTest, PluckingASpanSetsThePluckTargetWithoutAnyHostGesture)
{
    const auto span = spanMiddle (4);
    mouse->press (span);
    EXPECT_EQ (motion().grabbedTapeSpan, 4);
    EXPECT_TRUE (motion().pluckHeld);
    EXPECT_TRUE (cursorIsDraggingHand());

    // A 14 px downward pull gives a target of 0.5; the 3 px sideways move plays no part.
    mouse->dragTo (span + juce::Point<float> (3.0f, 14.0f));
    EXPECT_FLOAT_EQ (motion().pluckTarget, 0.5f);
    // The processor's target follows the pull during the drag, not only at release.
    EXPECT_FLOAT_EQ (processor.tapePluckTarget.load(), 0.5f);

    mouse->dragTo (span + juce::Point<float> (0.0f, -40.0f));
    EXPECT_FLOAT_EQ (processor.tapePluckTarget.load(), -1.0f);

    mouse->release();
    EXPECT_FALSE (motion().pluckHeld);
    // Release drops the target to 0, while the span stays grabbed so its swing can die away.
    EXPECT_EQ (processor.tapePluckTarget.load(), 0.0f);
    EXPECT_EQ (motion().grabbedTapeSpan, 4) << "the span swings on after the release";

    // A pluck changes no parameter, so the host hears nothing.
    EXPECT_TRUE (host->gestures.isEmpty());
    EXPECT_TRUE (host->parametersSent.isEmpty());
}

// The lower outer spans sag well below the straight line from the reel to
// the head; a press on the sagging tape as drawn (the panel at rest, 4 s in
// the long range) plucks that span, and the pull works as anywhere else.
TEST_F (DeckGesturesTest, PressesOnTheTapeAsDrawnPluckItsSpan)
{
    struct Case
    {
        juce::Point<float> position;
        int span;   // 0: nothing taken
    };

    const Case cases[] = {
        { { 231.4f, 218.3f }, 3 },   // lower left, 15 px below the line from reel to head
        { { 244.9f, 221.4f }, 3 },
        { { 258.8f, 222.5f }, 3 },
        { { 258.8f, 233.5f }, 3 },   // 11 px below the drawn sag
        { { 501.2f, 223.5f }, 5 },   // lower right, 16 px below the line from head to reel
        { { 515.1f, 222.4f }, 5 },
        { { 528.6f, 219.4f }, 5 },
        { { 515.1f, 235.5f }, 0 },   // 13 px below the drawn sag
        { { 261.3f, 207.5f }, 0 },   // halfway from reel to head, 15 px above the drawn tape
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position.toString());
        // Reopening puts the panel back at rest, so every position is measured against the same
        // drawn tape.
        openDeck();   // at rest again: no swing, no flutter moved on

        mouse->press (c.position);
        EXPECT_EQ (motion().pluckHeld, c.span != 0);
        EXPECT_EQ (motion().grabbedTapeSpan, c.span);

        mouse->dragBy (0.0f, 14.0f);
        // Where a span is taken, a 14 px pull gives 0.5 as elsewhere; a missed press leaves the
        // target at 0.
        EXPECT_FLOAT_EQ (processor.tapePluckTarget.load(), c.span != 0 ? 0.5f : 0.0f);
        mouse->release();
    }
}

TEST_F (DeckGesturesTest, HoldingTheIdlerBrakesUntilTheRelease)
{
    mouse->press (deck->getLoopIdlerCentre());
    EXPECT_TRUE (motion().brakeHeld);
    EXPECT_TRUE (cursorIsDraggingHand());

    // While the idler is held, pointer movement is ignored.
    mouse->dragBy (30.0f, 30.0f);   // moving while holding changes nothing
    mouse->release();

    EXPECT_FALSE (motion().brakeHeld);
    EXPECT_FALSE (cursorIsDraggingHand());
    EXPECT_TRUE (host->gestures.isEmpty());
    EXPECT_TRUE (host->parametersSent.isEmpty());
}

TEST_F (DeckGesturesTest, APressOnEmptyPanelChangesNothingAndLetsGoOfASwingingSpan)
{
    mouse->press (spanMiddle (1));
    mouse->dragBy (0.0f, 20.0f);
    // Ticks while held build up the span's swing; one more tick after the release leaves
    // `tapePluck` non-zero.
    for (int i = 0; i < 3; ++i)
        deck->advance();
    mouse->release();
    deck->advance();
    ASSERT_EQ (motion().grabbedTapeSpan, 1);
    ASSERT_NE (motion().tapePluck, 0.0f);

    // Clearing the log makes the checks below see only what the empty-panel press does.
    host->clear();
    mouse->drag ({ 60.0f, 100.0f }, 300.0f, 40.0f);   // on the deck, away from its parts

    // The empty-panel press lets go of the swinging span, and the drag moves no reel.
    EXPECT_EQ (motion().grabbedTapeSpan, 0);
    EXPECT_TRUE (host->gestures.isEmpty());
    EXPECT_TRUE (host->parametersSent.isEmpty());
    EXPECT_EQ (offsets().leftReelOffset, 0.0f);
    EXPECT_EQ (offsets().rightReelOffset, 0.0f);
}

// A release can fail to arrive: the panel closes mid-drag, or the pointer is
// taken away from the window. Nothing may stay held.
TEST_F (DeckGesturesTest, ClosingThePanelMidDragEndsTheHostGestures)
{
    mouse->press (deck->rightReelCentre());
    mouse->dragBy (20.0f, 0.0f);

    // Closing ends every open gesture in the order it began, and resets the brake and pluck
    // targets to 0.
    closeDeck();

    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "begin feedback", "begin tone", "begin drive",
                                                    "end delay", "end feedback", "end tone", "end drive" }));
    EXPECT_EQ (processor.tapeBrakeAmount.load(), 0.0f);
    EXPECT_EQ (processor.tapePluckTarget.load(), 0.0f);
}

TEST_F (DeckGesturesTest, APressAfterALostReleaseFinishesTheEarlierGestureFirst)
{
    const auto [record, playback] = deck->getTapeHeadBounds();
    mouse->press (playback.getCentre());
    mouse->dragBy (10.0f, 0.0f);

    // No release; the next press lands on the left reel.
    mouse->press (deck->leftReelCentre());
    // The lost release is made up first: the head drag's delay gesture ends before the reel's
    // gestures begin.
    EXPECT_EQ (host->gestures, juce::StringArray ({ "begin delay", "end delay", "begin delay", "begin wow", "begin rate" }));
    EXPECT_EQ (deck->getDrag().getDraggedHead(), 0);
    // The head is released and the left reel, pressed here, is the one held.
    EXPECT_EQ (deck->getDrag().getDraggedReel(), 1);
    mouse->release();

    // A held idler or pluck is let go the same way.
    mouse->press (deck->getLoopIdlerCentre());
    // A press on a span while the idler is held releases the brake before the pluck begins.
    mouse->press (spanMiddle (4));
    EXPECT_FALSE (motion().brakeHeld);
    EXPECT_TRUE (motion().pluckHeld);

    mouse->dragBy (0.0f, 14.0f);
    // The reel press ends the pluck and resets its target, although the span was being pulled.
    mouse->press (deck->rightReelCentre());
    EXPECT_FALSE (motion().pluckHeld);
    EXPECT_EQ (processor.tapePluckTarget.load(), 0.0f);

    mouse->dragBy (10.0f, 14.0f);
    // Only the 10 px horizontal part moves the reel; the 14 px vertical part sets no pluck.
    EXPECT_FLOAT_EQ (offsets().rightReelOffset, 10.0f) << "the drag moves the reel, not a stale pluck";
    mouse->release();
}
} // namespace
