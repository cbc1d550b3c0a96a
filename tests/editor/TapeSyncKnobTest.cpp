// Tape Sync on the TAPE LENGTH knob: the value box's texts, typed notes,
// the note menu, the knob stepping through notes.

#include "tests/editor/HostGestureLog.h"
#include "tests/editor/TapeSectionTestFixture.h"
#include "tests/editor/TapeSyncNotes.h"
#include "tools/snapshot/EditorMouse.h"

#include "parameters/TapeSync.h"

namespace
{
// The separator the value box puts between a note and its heard time, built from UTF-8 bytes so
// the comparison matches the box's text exactly.
const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));

// The text the value box shows while synced: the note, the separator and the heard time, each pair
// joined by one space.
juce::String synced (const char* note, const char* time)
{
    return juce::String (note) + " " + dot + " " + time;
}

class TapeSyncKnobTest : public TapeSectionTest
{
public:
    // Sets Tape Sync by the note's text; noteIndex fails the test and gives index 0 for a text it
    // doesn't know.
    void sync (const char* note) { setParameter ("delaySync", (float) noteIndex (note)); }
    // The current Tape Sync choice, rounded from the raw parameter value to an index.
    int choice() { return juce::roundToInt (rawValue ("delaySync")); }
    juce::String boxText() { return valueBox (tapeLength()).getText(); }
};
} // namespace

TEST_F (TapeSyncKnobTest, ValueBoxShowsTheNoteAndTheHeardTimeWhileSyncedAndTheDelayWhenFree)
{
    setParameter ("delay", 4.0f);
    // Kept so that leaving sync can be checked against the very text the free delay showed.
    const auto freeText = boxText();
    EXPECT_EQ (freeText, "4.00 s");

    // The heard time is the note at the tempo, whatever the tape speed.
    struct Case { double bpm; const char* note; float ips; juce::String shown; };
    // At 120 bpm a quarter note is 60 / 120 = 0.50 s, dotted 0.75 s; at 100 bpm a dotted eighth is
    // 0.30 × 1.5 = 0.45 s; at 90 bpm a quarter triplet is 0.667 × 2/3 = 0.44 s; at 60 bpm 8/1 is
    // 32 beats, 32.0 s.
    const Case cases[] = {
        { 120.0, "1/4 D", 7.5f, synced ("1/4 D", "0.75 s") },
        { 120.0, "1/4", 15.0f, synced ("1/4", "0.50 s") },
        { 100.0, "1/8 D", 3.75f, synced ("1/8 D", "0.45 s") },
        { 90.0, "1/4 T", 7.5f, synced ("1/4 T", "0.44 s") },
        { 60.0, "8/1", 7.5f, synced ("8/1", "32.0 s") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        // The tape speed changes from case to case to show that it leaves the heard time alone.
        setParameter ("tapeSpeed", c.ips);
        section->setTempo (c.bpm);
        sync (c.note);
        EXPECT_EQ (boxText(), c.shown);
    }

    sync ("Free");
    EXPECT_EQ (boxText(), freeText);
    // Switching sync on and off never wrote the delay parameter.
    EXPECT_FLOAT_EQ (rawValue ("delay"), 4.0f);
}

TEST_F (TapeSyncKnobTest, TempoChangeUpdatesTheSyncedText)
{
    sync ("1/4");
    section->setTempo (120.0);
    EXPECT_EQ (boxText(), synced ("1/4", "0.50 s"));
    // 100 bpm gives 60 / 100 = 0.60 s per quarter note.
    section->setTempo (100.0);
    EXPECT_EQ (boxText(), synced ("1/4", "0.60 s"));
    section->setTempo (0.0);   // no usable tempo: the last one stays
    EXPECT_EQ (boxText(), synced ("1/4", "0.60 s"));
}

TEST_F (TapeSyncKnobTest, TypedNotesSwitchTapeSyncAndLeaveTheDelay)
{
    setParameter ("delay", 4.0f);
    section->setTempo (120.0);

    // A plain time while synced picks the note nearest to it.
    struct Case { const char* before; const char* typed; const char* after; };
    // At 120 bpm, 0.8 s lies nearest the dotted quarter's 0.75 s and 240 ms nearest the eighth's
    // 0.25 s; unreadable text keeps the note.
    const Case cases[] = {
        { "Free", "1/8", "1/8" },
        { "Free", "1/4 T", "1/4 T" },
        { "1/8", "1/4t", "1/4 T" },
        { "1/8", " 1/2 d ", "1/2 D" },
        { "1/4", "free", "Free" },
        { "1/4", "FREE", "Free" },
        { "1/4", "0.8", "1/4 D" },
        { "1/4", "240 ms", "1/8" },
        { "1/4", "nonsense", "1/4" },
        { "1/4", "1/4" " \xc2\xb7 0.50 s", "1/4" },   // the box's own text, returned unchanged
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        sync (c.before);
        // Made after sync so that it records only what the typing sends.
        HostGestureLog host (processor);
        typeIntoValueBox (tapeLength(), juce::String (juce::CharPointer_UTF8 (c.typed)));
        EXPECT_EQ (choice(), noteIndex (c.after));
        EXPECT_FLOAT_EQ (rawValue ("delay"), 4.0f);
        EXPECT_FALSE (host.parametersSent.contains ("delay"));

        // Gestures are checked only where the note changes; retyping the current note need not
        // send any.
        if (juce::String (c.before) != c.after)
        {
            EXPECT_EQ (host.gestures, juce::StringArray ({ "begin delaySync", "end delaySync" }));
        }
    }

    // With "Free" a typed time is the delay as always.
    sync ("Free");
    typeIntoValueBox (tapeLength(), "2.5");
    EXPECT_FLOAT_EQ (rawValue ("delay"), 2.5f);
    // Index 0 is Free, so a typed time leaves sync off.
    EXPECT_EQ (choice(), 0);
}

TEST_F (TapeSyncKnobTest, MenuOffersFreeAndEveryNoteEachChoiceOneGesture)
{
    using Click = void (TapeSectionTest::*) (KnobSlider&);
    const std::pair<const char*, Click> places[] = {
        { "dial", &TapeSectionTest::rightClickDial },
        { "value box", &TapeSectionTest::rightClickValueBox },
    };

    setParameter ("delay", 4.0f);

    for (const auto& [place, click] : places)
    {
        SCOPED_TRACE (place);

        for (const char* pick : { "1/8 T", "8/1", "Free" })
        {
            SCOPED_TRACE (pick);
            const auto before = choice();
            // Cleared so that a click that opens no menu fails the count below.
            shownMenu = {};
            (this->*click) (tapeLength());

            // One entry per choice, Free included, in the order of TapeSync::choices, with only
            // the current choice ticked.
            ASSERT_EQ (shownMenu.getNumItems(), TapeSync::numChoices);
            juce::PopupMenu::MenuItemIterator it (shownMenu);

            // Stops with the shorter of the menu and the choices table.
            for (int i = 0; i < TapeSync::numChoices && it.next(); ++i)
            {
                EXPECT_EQ (it.getItem().text, TapeSync::choices[i].text);
                EXPECT_EQ (it.getItem().isTicked, i == before);
            }

            HostGestureLog host (processor);
            const auto entry = shownEntry (pick);
            ASSERT_TRUE (entry.has_value());
            // Runs the entry's action as picking it from the menu would.
            entry->action();

            EXPECT_EQ (choice(), noteIndex (pick));
            EXPECT_EQ (host.gestures, juce::StringArray ({ "begin delaySync", "end delaySync" }));
            // A note pick leaves the free delay as it was.
            EXPECT_FLOAT_EQ (rawValue ("delay"), 4.0f);
        }
    }
}

TEST_F (TapeSyncKnobTest, WhileSyncedTheKnobStepsThroughTheNotesInOneGesturePerDrag)
{
    // Up or right is longer; a drag never leaves the notes for "Free".
    struct Case { const char* before; float dx; float dy; const char* after; };
    // The last two drags run past an end of the notes, so the knob must stop on a note rather than
    // reach Free.
    const Case cases[] = {
        { "1/4", 0.0f, -30.0f, "1/2 D" },   // 4 steps of 8 px
        { "1/4", 15.0f, 0.0f, "1/2 T" },
        { "1/4", 0.0f, 200.0f, "1/32" },
        { "4/1", 0.0f, -100.0f, "8/1" },
    };

    setParameter ("delay", 4.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + " by " + juce::String (c.dx) + ", " + juce::String (c.dy));
        sync (c.before);
        // Made per case so that each drag must send exactly one begin and end pair.
        HostGestureLog host (processor);
        EditorMouse mouse (tapeLength());
        mouse.drag (tapeLength().getLocalBounds().getCentre().toFloat(), c.dx, c.dy);

        EXPECT_EQ (choice(), noteIndex (c.after));
        EXPECT_EQ (host.gestures, juce::StringArray ({ "begin delaySync", "end delaySync" }));
        EXPECT_FLOAT_EQ (rawValue ("delay"), 4.0f);
    }

    // A wheel notch is one step and one gesture.
    sync ("1/4");
    HostGestureLog host (processor);
    // A negative deltaY is a notch down, so the next shorter note: 1/4 T.
    tapeLength().mouseWheelMove (rightPress (tapeLength()), juce::MouseWheelDetails { 0.0f, -0.2f, false, false, false });
    EXPECT_EQ (choice(), noteIndex ("1/4 T"));
    EXPECT_EQ (host.gestures, juce::StringArray ({ "begin delaySync", "end delaySync" }));

    // With "Free" the knob turns the delay as always.
    sync ("Free");
    EditorMouse mouse (tapeLength());
    mouse.drag (tapeLength().getLocalBounds().getCentre().toFloat(), 0.0f, -30.0f);
    // Dragged up in Free, the delay rises above 4 s and sync stays at index 0.
    EXPECT_GT (rawValue ("delay"), 4.0f);
    EXPECT_EQ (choice(), 0);
}
