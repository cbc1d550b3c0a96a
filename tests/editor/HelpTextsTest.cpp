// Help texts: every control's own text, the drawn deck's texts by position
// on the live geometry, and the helper-messages switch.

#include "tests/editor/EditorTestFixture.h"

#include "state/StateKeys.h"

#include <thread>

namespace
{
// The en dash written as its UTF-8 bytes, so the expectations do not depend
// on how this file is read.
#define EN_DASH "\xe2\x80\x93"

// Holds a reference into the open editor, so rows from controls() are valid only until the panel
// is closed or rebuilt.
struct ControlText
{
    const char* name;
    juce::Component& control;
    juce::String text;
};

// These deck and meter texts are compared exactly in several tests, so each is written only once
// here.
const char* const inputMeterText = "Input VU meter: shows the level entering the tape delay.";
const char* const outputMeterText = "Output VU meter: shows the processed level leaving the tape delay.";
const char* const springWindowText = "Spring tank window: the green springs react to the signal feeding the reverb.";
const char* const idlerText = "Loop idler: press and hold for a hidden tape-brake pitch dive; release to wind back up.";
const char* const recordHeadText = "Record head: drag horizontally while the playback head stays fixed; spacing controls delay time.";
const char* const playbackHeadText = "Playback head: drag horizontally while the record head stays fixed; spacing controls delay time.";
const char* const leftReelText = "Before-head reel: drag left or right to reshape delay time, wow depth, and wow rate.";
const char* const rightReelText = "After-head reel: drag left or right to reshape delay, regeneration, tone, and saturation.";

// A component that is not a tooltip client yields a marker string that matches none of the
// expected texts, not even the empty one. So such a control fails the test instead of passing as
// silent.
juce::String tooltipOf (juce::Component& control)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (&control);
    return client != nullptr ? client->getTooltip() : juce::String ("<no tooltip client>");
}

class HelpTextsTest : public EditorTest
{
protected:
    // Every test starts on a panel that is both built and visible.
    void SetUp() override { openPanel(); }

    void openPanel()
    {
        openEditor();
        editor->setVisible (true);   // components are found under a point only on a visible panel
    }

    // Each control is paired with the exact help text it must carry. The dashes in the two range
    // texts are decoded from UTF-8 on purpose.
    std::vector<ControlText> controls()
    {
        return {
            { "TAPE LENGTH", editor->getTapeSection().getKnob (0).slider, "Tape Length: sets the delay time within the selected Short or Long range." },
            { "REGEN", editor->getTapeSection().getKnob (1).slider, "Regen: controls how much delayed signal returns to the tape loop." },
            { "MIX", editor->getTapeSection().getKnob (2).slider, "Mix: blends the dry input with the delayed tape signal." },
            { "TAPE TONE", editor->getTapeSection().getKnob (3).slider, "Tape Tone: darkens or brightens each repeat in the feedback loop." },
            { "SATURATION", editor->getTapeSection().getKnob (4).slider, "Saturation: adds tape-style compression, warmth, and harmonic drive." },
            { "WOW DEPTH", editor->getTapeSection().getKnob (5).slider, "Wow Depth: sets the amount of slow tape-speed pitch movement." },
            { "WOW RATE", editor->getTapeSection().getKnob (6).slider, "Wow Rate: sets how quickly the tape-speed modulation cycles." },
            { "TAPE SPEED", editor->getTapeSection().getKnob (7).slider,
              juce::String::fromUTF8 ("Tape Speed: 3.75" EN_DASH "15 ips; faster tape shortens and brightens delay while reducing wow.") },
            { "REEL LFO", editor->getReelLfoSection().getDepthKnob().slider,
              "Reel LFO: turn the knob for travel depth; push its centre lamp to switch the LFO on or off." },
            { "REEL LFO push", editor->getReelLfoSection().getPowerLamp().button,
              "Reel LFO Power: push the knob centre to switch automated reel movement on or off." },
            { "LFO ASSIGN", editor->getReelLfoSection().getAssignSwitch().slider,
              "LFO Assign: sends automated reel travel to the left reel, both reels, or the right reel." },
            { "INVERT", editor->getReelLfoSection().getInvertLamp().button, "Invert: makes both assigned reels travel in opposite directions." },
            { "EXCITE", editor->getTankSection().getExciteKnob().slider,
              "Excite: a Korvath-style vector control; raising it increases reverb input level and opens the input filter." },
            { "TANK SIZE", editor->getTankSection().getKnob (0).slider, "Tank Size: changes the spring lengths, resonance spacing, and decay time." },
            { "DAMPING", editor->getTankSection().getKnob (1).slider, "Damping: absorbs high frequencies for a darker tail and dims the spring shimmer." },
            { "PRE-DELAY", editor->getTankSection().getKnob (2).slider, "Pre-Delay: adds space between the tape signal and the spring excitation." },
            { "SPRING MIX", editor->getTankSection().getKnob (3).slider, "Spring Mix: blends the modeled spring tank with the tape-delay output." },
            { "LEVEL", editor->getTankSection().getKnob (4).slider, "Level: trims the spring tank output from -24 dB to +6 dB." },
            { "HOLD LOOP", editor->getTapeSection().getHoldLoop().button, "Hold Loop: stops new audio entering and sustains the captured tape loop." },
            { "DELAY RANGE", editor->getTapeSection().getDelayRange().button,
              juce::String::fromUTF8 ("Delay Range: switch left for 10 ms" EN_DASH "2 s or right for 2" EN_DASH "120 s.") },
            { "TANK POWER", editor->getTankSection().getPowerSwitch().button, "Tank Power: switches the modeled spring reverb off or on." },
            { "TANK RANGE", editor->getTankSection().getRangeSwitch().button,
              "Tank Range: switch left for a tight short spring or right for a spacious long spring." },
        };
    }

    // The control's text and that of every part of it the mouse can rest on
    // (a knob's number box).
    void expectTextEverywhereOn (const ControlText& row, const juce::String& expected)
    {
        // Only the control and its direct children are checked. A child that is not a tooltip
        // client, such as a plain part that cannot take text, is skipped.
        SCOPED_TRACE (row.name);
        EXPECT_EQ (tooltipOf (row.control), expected);

        for (auto* part : row.control.getChildren())
        {
            if (dynamic_cast<juce::TooltipClient*> (part) != nullptr)
            {
                EXPECT_EQ (tooltipOf (*part), expected) << "part of the control";
            }
        }
    }

    // The patch bar's texts are checked while helper messages are off as well, because that switch
    // must not touch them.
    void expectPatchBarTooltips()
    {
        EXPECT_EQ (editor->getPatchBar().presetPrevButton.getTooltip(), "Load the previous saved patch.");
        EXPECT_EQ (editor->getPatchBar().presetNextButton.getTooltip(), "Load the next saved patch.");
        EXPECT_EQ (editor->getPatchBar().presetSaveButton.getTooltip(),
                   "Save the current controls, reel positions, and tape-head position as a named patch.");
    }

    // The text the tooltip window shows with the mouse resting at panel point
    // p: that of whatever is under the mouse there.
    juce::String tipAt (juce::Point<float> p)
    {
        // The point is rounded to whole pixels to find the child, as the mouse would.
        auto* under = editor->getComponentAt (p.roundToInt());

        // The deck reads the mouse's position itself; here it is told.
        if (under == &deck())
            return deck().tooltipAt (p.roundToInt().toFloat());

        // An empty spot, or a component without text, shows nothing.
        auto* client = dynamic_cast<juce::TooltipClient*> (under);
        return client != nullptr ? client->getTooltip() : juce::String();
    }

    // Shorthand for the deck that several tests below query by position.
    Deck& deck() { return editor->getDeck(); }

    // The deck's own text at a panel point, to the fraction of a pixel.
    juce::String deckTipAt (juce::Point<float> p) { return deck().tooltipAt (p); }
};
} // namespace

TEST_F (HelpTextsTest, EveryControlCarriesItsHelpText)
{
    for (const auto& row : controls())
        expectTextEverywhereOn (row, row.text);

    expectPatchBarTooltips();
}

TEST_F (HelpTextsTest, DashesOfTapeSpeedAndDelayRangeAreEnDashes)
{
    const auto tapeSpeed = editor->getTapeSection().getKnob (7).slider.getTooltip();
    // "Tape Speed: 3.75" is 16 characters long, so index 16 is the character right after it, which
    // must be the en dash (U+2013). The rest must start at index 17.
    EXPECT_EQ (tapeSpeed[16], (juce::juce_wchar) 0x2013) << tapeSpeed;
    EXPECT_TRUE (tapeSpeed.startsWith ("Tape Speed: 3.75")) << tapeSpeed;
    EXPECT_TRUE (tapeSpeed.substring (17).startsWith ("15 ips;")) << tapeSpeed;

    const auto delayRange = editor->getTapeSection().getDelayRange().button.getTooltip();
    // The delay range text has two ranges, "10 ms–2 s" and "2–120 s", so exactly two en dashes and
    // no hyphen-minus are expected.
    int dashes = 0;
    for (auto c : delayRange)
        dashes += c == 0x2013 ? 1 : 0;

    EXPECT_EQ (dashes, 2) << delayRange;
    EXPECT_FALSE (delayRange.containsChar ('-')) << delayRange;
}

TEST_F (HelpTextsTest, SwitchingHelperMessagesOffSilencesControlsAndDeckButNotThePatchBar)
{
    const auto reelCentre = deck().leftReelCentre();
    // This first confirms the reel answers with the switch on, so the empty results after
    // switching it off are real changes.
    ASSERT_EQ (tipAt (reelCentre), leftReelText);

    editor->setHelperMessagesEnabled (false);

    EXPECT_FALSE (editor->areHelperMessagesEnabled());
    // The switch is stored in the processor's state as a bool property, so it is saved along with
    // everything else.
    const auto stored = processor.parameters.state.getProperty (StateKeys::showHelperMessages);
    EXPECT_TRUE (stored.isBool());
    EXPECT_FALSE ((bool) stored);

    // With the switch off, every control and each of its parts returns an empty text, not just the
    // control itself.
    for (const auto& row : controls())
        expectTextEverywhereOn (row, {});

    expectPatchBarTooltips();

    // The deck parts, the input meter and the spring window all go silent. The deck's text here
    // comes through tooltipAt, not a tooltip client.
    for (auto p : { reelCentre, editor->getLoopIdlerCentre(), editor->getTapeHeadBounds().first.getCentre(),
                    editor->getInputMeter().getMeterBounds().getCentre(), editor->getSpringWindow().getWindowBounds().getCentre() })
        EXPECT_EQ (tipAt (p), "") << p.toString();

    editor->setHelperMessagesEnabled (true);

    // Switching back on writes true into the state and restores every text, including the deck's.
    EXPECT_TRUE ((bool) processor.parameters.state.getProperty (StateKeys::showHelperMessages));
    for (const auto& row : controls())
        expectTextEverywhereOn (row, row.text);
    EXPECT_EQ (tipAt (reelCentre), leftReelText);
}

TEST_F (HelpTextsTest, OpeningThePanelRecordsTheSwitchItRead)
{
    // A fresh processor starts with helper messages on. The false default is used only if the
    // property were missing.
    EXPECT_TRUE ((bool) processor.parameters.state.getProperty (StateKeys::showHelperMessages, false));

    // The panel reads the switch when it is built, so the value is set before openPanel rebuilds
    // it.
    processor.setPanelProperty (StateKeys::showHelperMessages, false);
    openPanel();

    EXPECT_FALSE (editor->areHelperMessagesEnabled());
    EXPECT_EQ (editor->getTapeSection().getKnob (0).slider.getTooltip(), "");
    EXPECT_EQ (tipAt (deck().leftReelCentre()), "");
    expectPatchBarTooltips();
}

// A state restored while the panel is open (from any thread) leaves the
// switch as it is until the panel is next built or a patch is loaded.
TEST_F (HelpTextsTest, RestoredStateDoesNotChangeTheSwitchOfAnOpenPanel)
{
    // A second processor supplies a saved state with the switch off, to be restored into this one.
    LoopwrightAudioProcessor other;
    other.setPanelProperty (StateKeys::showHelperMessages, false);
    juce::MemoryBlock blob;
    other.getStateInformation (blob);

    // The restore runs on another thread, as a host may call it, and is joined before the panel is
    // checked.
    std::thread host ([&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
    host.join();
    // Running one tick by hand gives the panel the chance to pick up whatever the restore changed,
    // before the checks.
    editor->timerCallback();

    EXPECT_TRUE (editor->areHelperMessagesEnabled());
    EXPECT_EQ (editor->getTapeSection().getKnob (1).slider.getTooltip(), "Regen: controls how much delayed signal returns to the tape loop.");

    // Only a newly built panel reads the restored value, so the switch is now off.
    openPanel();
    EXPECT_FALSE (editor->areHelperMessagesEnabled());
}

// The tooltip window shows the text of whatever lies under the mouse: a
// meter's, the spring window's or that of the deck's part there.
TEST_F (HelpTextsTest, EachDrawnPartAnswersUnderTheMouse)
{
    // These bounds are read from the live panel, so the rows follow any change in layout.
    const auto in = editor->getInputMeter().getMeterBounds();
    const auto out = editor->getOutputMeter().getMeterBounds();
    const auto spring = editor->getSpringWindow().getWindowBounds();

    const struct
    {
        const char* where;
        juce::Point<float> point;
        const char* expected;
    } rows[] = {
        { "IN meter", in.getCentre(), inputMeterText },
        { "IN meter, its bottom-right pixel", in.getBottomRight() - juce::Point<float> (1.0f, 1.0f), inputMeterText },
        { "beside the IN meter's square, on its bezel", { in.getRight(), in.getCentreY() }, "" },
        { "OUT meter", out.getCentre(), outputMeterText },
        { "spring window", spring.getTopLeft(), springWindowText },
        { "spring window's frame", spring.getTopLeft() - juce::Point<float> (2.0f, 0.0f), "" },
        { "idler", deck().getLoopIdlerCentre(), idlerText },
        { "record head", deck().getTapeHeadBounds().first.getCentre(), recordHeadText },
        { "right reel", deck().rightReelCentre(), rightReelText },
        { "the deck between its parts", { 70.0f, 100.0f }, "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tipAt (row.point), row.expected) << row.where << " at " << row.point.toString();
}

// Each deck part answers at its own place on the drawn deck; rectangles
// hold their left and top edges but not their right and bottom ones, and the
// round parts hold their rims.
TEST_F (HelpTextsTest, DeckPartsAnswerWhereTheyAreDrawn)
{
    // Every position is read from the deck's current geometry, not fixed in this test.
    const auto idler = deck().getLoopIdlerCentre();
    const auto [record, playback] = deck().getTapeHeadBounds();
    const auto left = deck().leftReelCentre();
    const auto right = deck().rightReelCentre();

    // The farthest point straight below the idler's centre that is still
    // within 26 px of it, and the first one beyond.
    auto idlerRim = idler.translated (0.0f, 26.0f);
    // Going down 26 px can land a rounding step beyond 26 px from the centre. So y is moved back
    // towards the centre one representable float at a time, until the point is within reach.
    while (idlerRim.getDistanceFrom (idler) > 26.0f)
        idlerRim.y = std::nextafter (idlerRim.y, idler.y);

    struct Row
    {
        const char* where;
        juce::Point<float> point;
        juce::String expected;
    };

    // The heads answer within a 5 px margin round their rectangle: 5 px to the left is inside, 5.5
    // px above is outside. Below, 4.9 px is inside and exactly 5.0 px is outside, because bottom
    // edges are excluded. The reels reach 54 px and the idler 26 px.
    const Row rows[] = {
        { "idler, centre", idler, idlerText },
        { "idler, 26 px below its centre", idlerRim, idlerText },
        { "idler, 26.5 px below its centre", idler.translated (0.0f, 26.5f), "" },
        { "record head, centre", record.getCentre(), recordHeadText },
        { "record head, 5 px left of it", { record.getX() - 5.0f, record.getCentreY() }, recordHeadText },
        { "record head, 5.5 px above it", { record.getCentreX(), record.getY() - 5.5f }, "" },
        { "playback head, centre", playback.getCentre(), playbackHeadText },
        { "playback head, just inside its margin below", { playback.getCentreX(), playback.getBottom() + 4.9f }, playbackHeadText },
        { "playback head, on its margin's bottom edge", { playback.getCentreX(), playback.getBottom() + 5.0f }, "" },
        { "left reel, centre", left, leftReelText },
        { "left reel, 54 px left of its centre", left.translated (-54.0f, 0.0f), leftReelText },
        { "left reel, 54.5 px left of its centre", left.translated (-54.5f, 0.0f), "" },
        { "right reel, centre", right, rightReelText },
        { "right reel, 54 px right of its centre", right.translated (54.0f, 0.0f), rightReelText },
        { "right reel, 54.5 px right of its centre", right.translated (54.5f, 0.0f), "" },
        { "the deck between its parts", { 70.0f, 100.0f }, "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (deckTipAt (row.point), row.expected) << row.where << " at " << row.point.toString();
}

// Where parts overlap, the idler wins over a reel, the record head over the
// playback head, and a head over a reel. The areas follow the geometry of
// the moment: a reel pushed towards the idler, heads placed by the delay.
TEST_F (HelpTextsTest, OverlappingPartsAnswerInTheirOrder)
{
    // The panel is closed first, so the reopened one reads the new reel offsets and delay when it
    // is built.
    closeEditor();
    processor.setPanelProperty (StateKeys::leftReelOffset, 90.0);    // both reels pushed in,
    processor.setPanelProperty (StateKeys::rightReelOffset, -90.0);  // close round the idler
    setParameter ("delayMode", 0.0f);
    // In the short range, a delay of 0.01 gives the shortest head spacing, where the two head
    // areas overlap.
    setParameter ("delay", 0.01f);   // shortest spacing: the heads overlap
    openPanel();

    const auto idler = deck().getLoopIdlerCentre();
    const auto left = deck().leftReelCentre();
    const auto [record, playback] = deck().getTapeHeadBounds();

    // This point is 20 px from the idler towards the left reel: inside the idler's 26 px and
    // inside the reel's 54 px. So the idler must win.
    const auto towardsReel = idler + (left - idler) * (20.0f / left.getDistanceFrom (idler));
    ASSERT_LE (towardsReel.getDistanceFrom (left), 54.0f) << "the pushed reel reaches under the idler";
    EXPECT_EQ (deckTipAt (towardsReel), idlerText);

    // At 30 px from the idler the point is outside the idler's 26 px but still within the reel, so
    // the reel answers.
    const auto reelSideOfIdler = idler + (left - idler) * (30.0f / left.getDistanceFrom (idler));
    ASSERT_LE (reelSideOfIdler.getDistanceFrom (left), 54.0f);
    EXPECT_EQ (deckTipAt (reelSideOfIdler), leftReelText);

    // This is midway between the record head's right edge and the playback head's left edge. With
    // the heads overlapping it lies in both, and the record head must win.
    const juce::Point<float> betweenHeads { (record.getRight() + playback.getX()) / 2.0f, record.getCentreY() };
    ASSERT_TRUE (record.contains (betweenHeads) && playback.contains (betweenHeads)) << "the heads overlap";
    EXPECT_EQ (deckTipAt (betweenHeads), recordHeadText);

    // The longest spacing puts the record head beside the left reel at home.
    closeEditor();
    processor.setPanelProperty (StateKeys::leftReelOffset, 0.0);
    processor.setPanelProperty (StateKeys::rightReelOffset, 0.0);
    setParameter ("delayMode", 1.0f);
    // The long range with the largest delay gives the widest spacing, which moves the record head
    // next to the left reel.
    setParameter ("delay", 120.0f);
    openPanel();

    const auto [farRecord, farPlayback] = deck().getTapeHeadBounds();
    // This is 4 px right of and 4 px above the record head, inside its 5 px margin. It is also
    // within the reel's 54 px, so the head wins over the reel.
    const juce::Point<float> headEdge { farRecord.getRight() + 4.0f, farRecord.getY() - 4.0f };
    ASSERT_LE (headEdge.getDistanceFrom (deck().leftReelCentre()), 54.0f) << "the reel reaches the head's margin";
    EXPECT_EQ (deckTipAt (headEdge), recordHeadText);
}
