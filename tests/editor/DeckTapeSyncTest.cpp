// The deck while Tape Sync plays a note: the heads stand at the delay the
// tape plays, and a head drag or a reel spread picks the note nearest to
// the delay the same drag sets with "Free".

#include "editor/DelayModeRange.h"
#include "parameters/TapeSync.h"
#include "state/StateKeys.h"
#include "tests/editor/DeckTestFixture.h"
#include "tests/editor/HostGestureLog.h"
#include "tests/editor/TapeSyncNotes.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
class DeckTapeSyncTest : public DeckTest
{
protected:
    void sync (const char* note) { setParameter ("delaySync", (float) noteIndex (note)); }
    int choice() { return juce::roundToInt (rawValue ("delaySync")); }

    float headSpacing()
    {
        const auto [record, playback] = deck->getTapeHeadBounds();
        return playback.getCentreX() - record.getCentreX();
    }

    // The tape as a case starts it: the delay mode, speed and tempo, the
    // reels and heads at home, and the tape parameters a reel nudges at
    // fixed values.
    void startTape (bool longMode, float ips, double bpm, float delay, const char* note)
    {
        processor.setTempo (bpm);
        setParameter ("delayMode", longMode ? 1.0f : 0.0f);
        setParameter ("tapeSpeed", ips);
        setParameter ("delay", delay);

        for (const char* id : { "feedback", "tone", "drive", "wow", "rate" })
            parameter (id).setValueNotifyingHost (0.5f);

        for (const auto& key : { StateKeys::leftReelOffset, StateKeys::rightReelOffset, StateKeys::headCenterOffset })
            processor.setPanelProperty (key, 0.0);

        sync (note);
        openDeck();
    }

    enum class Gesture { playbackHead, recordHead, rightReel, leftReel };

    void perform (Gesture gesture, float dx)
    {
        const auto [record, playback] = deck->getTapeHeadBounds();
        const auto from = gesture == Gesture::playbackHead ? playback.getCentre()
                        : gesture == Gesture::recordHead   ? record.getCentre()
                        : gesture == Gesture::rightReel    ? deck->rightReelCentre()
                                                           : deck->leftReelCentre();
        mouse->drag (from, dx, 0.0f);
    }
};
} // namespace

TEST_F (DeckTapeSyncTest, HeadsStandWhereAFreeDelayOfTheSameLengthPutsThem)
{
    struct Case { bool longMode; float ips; double bpm; const char* note; };
    const Case cases[] = {
        { false, 7.5f, 120.0, "1/4" },     // 0.5 s
        { false, 15.0f, 100.0, "1/8 D" },  // 0.9 s of tape for 0.45 s heard
        { false, 3.75f, 90.0, "1/4 T" },   // 0.222 s of tape
        { true, 7.5f, 60.0, "1/1" },       // 4 s
        { true, 15.0f, 120.0, "2/1" },     // 8 s of tape for 4 s heard
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        startTape (c.longMode, c.ips, c.bpm, 1.0f, "Free");
        const float freeAtOne = headSpacing();

        const auto tapeDelay = (float) (TapeSync::noteSeconds (noteIndex (c.note), c.bpm) * c.ips / 7.5);
        startTape (c.longMode, c.ips, c.bpm, tapeDelay, "Free");
        const float freeSpacing = headSpacing();

        startTape (c.longMode, c.ips, c.bpm, 1.0f, c.note);
        EXPECT_NEAR (headSpacing(), freeSpacing, 0.01f);
        EXPECT_NE (headSpacing(), freeAtOne) << "not the delay parameter's place";

        // Twice the tempo: where half that free delay puts them.
        processor.setTempo (c.bpm * 2.0);
        const float syncedAtDoubleTempo = headSpacing();
        startTape (c.longMode, c.ips, c.bpm * 2.0, tapeDelay * 0.5f, "Free");
        EXPECT_NEAR (syncedAtDoubleTempo, headSpacing(), 0.01f);
    }
}

TEST_F (DeckTapeSyncTest, HeadDragsAndReelSpreadsPickTheNoteNearestTheFreeDelayAndStaySynced)
{
    struct Case { const char* what; Gesture gesture; float dx; bool longMode; float ips; double bpm; const char* note; };
    const Case cases[] = {
        { "playback head right", Gesture::playbackHead, 60.0f, false, 7.5f, 120.0, "1/4" },
        { "playback head far right", Gesture::playbackHead, 500.0f, false, 7.5f, 120.0, "1/4" },
        { "record head right", Gesture::recordHead, 40.0f, false, 15.0f, 100.0, "1/4" },
        { "playback head left", Gesture::playbackHead, -50.0f, false, 3.75f, 90.0, "1/8" },
        { "right reel out", Gesture::rightReel, 45.0f, false, 7.5f, 120.0, "1/8" },
        { "left reel out", Gesture::leftReel, -60.0f, true, 7.5f, 60.0, "1/1" },
        { "right reel in", Gesture::rightReel, -45.0f, true, 7.5f, 60.0, "2/1" },
    };

    const char* nudged[] = { "feedback", "tone", "drive", "wow", "rate" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto startDelay = (float) (TapeSync::noteSeconds (noteIndex (c.note), c.bpm) * c.ips / 7.5);

        // The same drag with "Free", from the delay the note plays.
        startTape (c.longMode, c.ips, c.bpm, startDelay, "Free");
        perform (c.gesture, c.dx);
        const float freeDelay = rawValue ("delay");
        std::map<juce::String, float> freeNudges;
        for (const char* id : nudged)
            freeNudges[id] = rawValue (id);

        const auto expected = TapeSync::nearestNoteValue (TapeSync::heardSeconds (freeDelay, c.ips), c.bpm);

        startTape (c.longMode, c.ips, c.bpm, 3.0f, c.note);
        HostGestureLog host (processor);
        perform (c.gesture, c.dx);

        EXPECT_EQ (choice(), expected) << TapeSync::choices[expected].text;
        EXPECT_NE (choice(), noteIndex (c.note)) << "the drag moved to another note";
        EXPECT_FLOAT_EQ (rawValue ("delay"), 3.0f) << "the free delay is kept";
        EXPECT_FALSE (host.parametersSent.contains ("delay"));
        EXPECT_TRUE (host.gestures.contains ("begin delaySync"));
        EXPECT_TRUE (host.gestures.contains ("end delaySync"));
        EXPECT_FALSE (host.gestures.contains ("begin delay"));

        for (const char* id : nudged)
            EXPECT_FLOAT_EQ (rawValue (id), freeNudges[id]) << id << ": every other effect as with Free";
    }
}
