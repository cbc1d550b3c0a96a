// What the deck asks to have repainted: only where its moving parts are and
// were, and never too little. The areas are checked as plain geometry, and a
// deck painted only where it asked, step after step, must look exactly as
// one painted whole.

#include "editor/DeckPicture.h"
#include "state/StateKeys.h"
#include "tests/editor/DeckTestFixture.h"
#include "tests/editor/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using DeckGeometry::DeckState;
using Angles = DeckPicture::ReelAngles;

juce::Rectangle<int> pixels (juce::Rectangle<float> area)
{
    return area.getSmallestIntegerContainer();
}

// The areas a part of the picture can draw into.
std::vector<juce::Rectangle<int>> partsOf (const DeckPicture& p)
{
    return { pixels (DeckPicture::headArea (p.recordHead)),    pixels (DeckPicture::headArea (p.playbackHead)),
             pixels (DeckPicture::armArea (p.idlerPivot, p.idler)), pixels (DeckPicture::tapeArea (p.upperTape)),
             pixels (DeckPicture::tapeArea (p.lowerTape)),
             pixels (DeckPicture::wheelArea (p.idler, DeckGeometry::idlerRadius)),
             pixels (DeckPicture::wheelArea (p.leftReel, DeckGeometry::reelRadius)),
             pixels (DeckPicture::wheelArea (p.rightReel, DeckGeometry::reelRadius)) };
}

struct ChangeCase
{
    const char* what;
    std::function<void (DeckState&, Angles&)> change;
    // What must be repainted, from the pictures before and after.
    std::function<juce::Rectangle<int> (const DeckPicture&, const DeckPicture&)> mustCover;
};

TEST (DeckPicture, TheChangedAreaHoldsWhatMovedWhereItWasAndWhereItIsAndCutsNoPart)
{
    const auto wheelOf = [] (juce::Point<float> centre, float radius) { return pixels (DeckPicture::wheelArea (centre, radius)); };

    const ChangeCase cases[] = {
        { "the left reel turned", [] (DeckState&, Angles& a) { a.leftReel -= 0.075f; },
          [&] (const DeckPicture& p, const DeckPicture&) { return wheelOf (p.leftReel, DeckGeometry::reelRadius); } },
        { "the idler wheel turned", [] (DeckState&, Angles& a) { a.idler += 0.225f; },
          [&] (const DeckPicture& p, const DeckPicture&) { return wheelOf (p.idler, DeckGeometry::idlerRadius); } },
        { "the heads moved right",
          [] (DeckState& s, Angles&) { s.headCenterOffset += 30.0f; },
          [] (const DeckPicture& was, const DeckPicture& is)
          {
              return pixels (DeckPicture::headArea (was.recordHead).getUnion (DeckPicture::headArea (is.playbackHead))
                                 .getUnion (DeckPicture::tapeArea (was.lowerTape))
                                 .getUnion (DeckPicture::tapeArea (is.lowerTape)));
          } },
        { "the right reel dragged out: the tape follows it",
          [] (DeckState& s, Angles&) { s.rightReelOffset += 12.0f; },
          [&] (const DeckPicture& was, const DeckPicture& is)
          {
              return wheelOf (was.rightReel, DeckGeometry::reelRadius)
                  .getUnion (wheelOf (is.rightReel, DeckGeometry::reelRadius))
                  .getUnion (pixels (DeckPicture::tapeArea (was.upperTape)))
                  .getUnion (pixels (DeckPicture::tapeArea (is.upperTape)))
                  .getUnion (pixels (DeckPicture::tapeArea (is.lowerTape)));
          } },
        { "the tape ran on: it flutters and the idler sways",
          [] (DeckState& s, Angles&) { s.tapeWobblePhase += 0.055f; },
          [&] (const DeckPicture& was, const DeckPicture& is)
          {
              return pixels (DeckPicture::tapeArea (was.upperTape).getUnion (DeckPicture::tapeArea (is.lowerTape)))
                  .getUnion (wheelOf (was.idler, DeckGeometry::idlerRadius))
                  .getUnion (pixels (DeckPicture::armArea (is.idlerPivot, is.idler)));
          } },
    };

    for (const auto& c : cases)
    {
        DeckState state;
        Angles angles { -1.0f, -2.0f, 0.5f };
        const auto before = DeckPicture::of (state, angles);
        c.change (state, angles);
        const auto after = DeckPicture::of (state, angles);

        const auto area = DeckPicture::changedArea (before, after);
        const auto expected = c.mustCover (before, after);
        EXPECT_TRUE (area.contains (expected)) << c.what << ": " << area.toString() << " misses " << expected.toString();

        for (const auto& part : partsOf (after))
            EXPECT_TRUE (area.contains (part) || ! area.intersects (part)) << c.what << ": cuts " << part.toString();
    }

    const auto still = DeckPicture::of ({}, {});
    EXPECT_TRUE (DeckPicture::changedArea (still, still).isEmpty()) << "nothing moved";
}

//==============================================================================
// A deck on a screen of its own: painted whole once, then after each step
// only where it asked to be repainted, as a window repaints it.
class DeckRepaintTest : public DeckTest
{
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        deck->setVisible (true);
        repaints = &RepaintRecorder::attachTo (*deck);
        paintWhole (screen);
    }

    void paintWhole (juce::Image& image)
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        deck->paintEntireComponent (g, true);
    }

    // Paints what was asked for since the last paint, and nothing else.
    void paintAskedFor()
    {
        for (const auto& area : repaints->areas)
            screen.clear (area);

        juce::Graphics g (screen);
        g.reduceClipRegion (repaints->areas);
        repaints->areas.clear();
        deck->paintEntireComponent (g, true);
    }

    // The pixels where the screen differs from the deck painted whole.
    int pixelsOutOfDate()
    {
        juce::Image whole (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
        paintWhole (whole);
        int differing = 0;

        for (int y = 0; y < screen.getHeight(); ++y)
            for (int x = 0; x < screen.getWidth(); ++x)
                differing += screen.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;

        return differing;
    }

    RepaintRecorder* repaints = nullptr;
    juce::Image screen { juce::Image::ARGB, 680, 174, true };
};

TEST_F (DeckRepaintTest, PaintingOnlyWhatWasAskedForKeepsTheWholePictureUpToDate)
{
    setParameter ("flutter", 1.0f);   // the reel LFO sweeps the reels 24 px

    const struct
    {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        { "ticks with the reels drifting", [&] { tick (5); } },
        { "a reel dragged in", [&] { mouse->press (deck->rightReelCentre()); mouse->dragBy (-25.0f, 0.0f); } },
        { "the dragged reel let go", [&] { mouse->release(); tick(); } },
        { "a head dragged", [&] { mouse->drag (deck->getTapeHeadBounds().first.getCentre(), -40.0f, 0.0f); } },
        { "a span plucked", [&] { mouse->press (DeckGeometry::pointAlongTapeSpan (deck->getDeckState(), 3, 0.5f));
                                  mouse->dragBy (0.0f, 20.0f); tick (3); } },
        { "the plucked span swinging back", [&] { mouse->release(); tick (4); } },
        { "the idler held", [&] { mouse->press (deck->getLoopIdlerCentre()); tick (6); } },
        { "the idler let go", [&] { mouse->release(); tick (3); } },
        { "a patch's reel and head offsets read", [&] {
              processor.setPanelProperty (StateKeys::leftReelOffset, -40.0);
              processor.setPanelProperty (StateKeys::headCenterOffset, 25.0);
              deck->readDeckOffsets(); } },
        { "the delay changed by its knob", [&] { setParameter ("delay", 0.4f); tick(); } },
    };

    for (const auto& s : steps)
    {
        s.step();
        paintAskedFor();
        EXPECT_EQ (pixelsOutOfDate(), 0) << s.what;
    }
}

TEST_F (DeckRepaintTest, AnIdleTickRepaintsTheRunningTapeAndTheWheelsNotTheWholeDeck)
{
    tick (10);
    paintAskedFor();
    tick();

    // The default reel LFO drifts the reels 3.6 px either way; each wheel's
    // area reaches 60 px beyond its centre (236 and 524 on the panel, 196
    // and 484 on the deck's 680 px).
    const auto asked = repaints->areas.getBounds();
    EXPECT_FALSE (asked.isEmpty());
    EXPECT_GE (asked.getX(), 196 - 64);
    EXPECT_LE (asked.getRight(), 484 + 64);
    EXPECT_LT (asked.getWidth() * asked.getHeight(), 680 * 174 * 6 / 10);
}
} // namespace
