// The delay-mode range: the TAPE LENGTH knob covers only the current mode's
// range, and switching the mode moves the delay onto that mode's side of 2 s
// inside one host gesture. Also the panel properties read at construction.

#include "tests/editor/EditorTestFixture.h"

#include "editor/DelayModeRange.h"
#include "state/StateKeys.h"

#include <cmath>
#include <limits>

namespace
{
// Records what the host hears from one parameter, in order.
class HostEventRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    // The recorder holds a reference to the parameter and removes its listener in the destructor,
    // so it must be destroyed before the parameter is.
    explicit HostEventRecorder (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostEventRecorder() override { parameter.removeListener (this); }

    // "begin", "end" or "value <seconds>".
    juce::StringArray events;

private:
    void parameterValueChanged (int, float newValue) override
    {
        // The normalised value is turned back into seconds through the parameter's own range and
        // written with three decimals. For example, a move to 2 s is logged as "value 2.000", the
        // form the expected lists compare against.
        events.add ("value " + juce::String (parameter.convertFrom0to1 (newValue), 3));
    }

    // Gesture starts and ends go into the same list as value changes, so a test can check their
    // order as well as their presence.
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::RangedAudioParameter& parameter;
};

class DelayRangeTest : public EditorTest
{
protected:
    // Opens the panel with the given delay mode and delay.
    void openWith (bool longMode, float delaySeconds)
    {
        // Both parameters are set before the editor opens, so the panel reads them at construction
        // rather than reacting to them later.
        setParameter ("delayMode", longMode ? 1.0f : 0.0f);
        setParameter ("delay", delaySeconds);
        openEditor();
    }

    // Knob 0 of the tape section is taken as the TAPE LENGTH knob.
    juce::Slider& tapeLengthKnob() { return editor->getTapeSection().getKnob (0).slider; }

    void expectKnobRange (bool longMode)
    {
        auto& knob = tapeLengthKnob();
        // SHORT spans 0.01 to 2 s and LONG spans 2 to 120 s. The range is skewed, so half travel
        // gives 0.25 s or 12 s rather than the arithmetic middles of 1.005 s and 61 s.
        EXPECT_DOUBLE_EQ (knob.getMinimum(), longMode ? 2.0 : 0.01);
        EXPECT_DOUBLE_EQ (knob.getMaximum(), longMode ? 120.0 : 2.0);
        EXPECT_NEAR (knob.valueToProportionOfLength (longMode ? 12.0 : 0.25), 0.5, 1e-9);
        EXPECT_NEAR (knob.proportionOfLengthToValue (0.5), longMode ? 12.0 : 0.25, 1e-9);
    }
};

struct SwitchCase
{
    bool startLong;
    float startDelay;
    bool switchToLong;
    float expectedDelay;
};

// Every case expects 2 s, the one value both ranges share. A delay already at 2 s stays where it
// is, and any other delay moves to the end of the new range nearest to it.
const SwitchCase switchCases[] = {
    { true, 2.0f, false, 2.0f },    // 2 s is the common end: it stays
    { false, 2.0f, true, 2.0f },
    { true, 5.0f, false, 2.0f },    // too long for SHORT: the nearest SHORT end
    { false, 0.5f, true, 2.0f },    // too short for LONG: the nearest LONG end
    { true, 120.0f, false, 2.0f },
    { false, 0.01f, true, 2.0f },
};
} // namespace

TEST_F (DelayRangeTest, TapeLengthKnobSpansTheCurrentModesRangeWithItsCentreAtMidTravel)
{
    for (const bool longMode : { false, true })
    {
        SCOPED_TRACE (longMode ? "LONG" : "SHORT");
        openWith (longMode, longMode ? 12.0f : 0.25f);
        expectKnobRange (longMode);
        EXPECT_NEAR (tapeLengthKnob().getValue(), longMode ? 12.0 : 0.25, 1e-5);
    }
}

TEST_F (DelayRangeTest, SwitchingTheModeMovesTheDelayOntoItsSideOfTwoSeconds)
{
    for (const auto& c : switchCases)
    {
        SCOPED_TRACE (juce::String (c.startDelay) + " s, switching to " + (c.switchToLong ? "LONG" : "SHORT"));
        openWith (c.startLong, c.startDelay);

        // The synchronous notification runs the mode switch before the expectations below read the
        // parameters.
        editor->getTapeSection().getDelayRange().button.setToggleState (c.switchToLong, juce::sendNotificationSync);

        // The mode parameter counts as LONG from 0.5 upward.
        EXPECT_EQ (rawValue ("delayMode") >= 0.5f, c.switchToLong);
        EXPECT_NEAR (rawValue ("delay"), c.expectedDelay, 1e-5f);
        expectKnobRange (c.switchToLong);
        EXPECT_NEAR (tapeLengthKnob().getValue(), c.expectedDelay, 1e-5);
    }
}

TEST_F (DelayRangeTest, TheMoveIsOneHostGestureAndIsSentEvenWhenNothingChanges)
{
    openWith (true, 5.0f);
    // The recorder is attached after the editor opens, so events from construction are not part of
    // the log.
    HostEventRecorder host (parameter ("delay"));

    // Hovering changes the button's state, which re-runs the range with the
    // delay already inside it.
    editor->getTapeSection().getDelayRange().button.setState (juce::Button::buttonOver);
    // The delay is already inside LONG's range, yet a begin, value and end are still sent, with
    // the value unchanged at 5 s.
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value 5.000", "end" }));
    EXPECT_NEAR (rawValue ("delay"), 5.0f, 1e-5f);

    host.events.clear();
    // Moving from 5 s to SHORT lands the delay on 2 s, sent as a single gesture.
    editor->getTapeSection().getDelayRange().button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value 2.000", "end" }));
}

TEST_F (DelayRangeTest, HostChangingTheModeAlsoMovesTheDelay)
{
    openWith (false, 0.5f);

    // The mode is changed as a host would change it, with no button press; the button and the knob
    // follow it.
    setParameter ("delayMode", 1.0f);

    EXPECT_TRUE (editor->getTapeSection().getDelayRange().button.getToggleState());
    EXPECT_NEAR (rawValue ("delay"), 2.0f, 1e-5f);
    expectKnobRange (true);
}

TEST_F (DelayRangeTest, OpeningThePanelLeavesAnOutOfRangeDelayAlone)
{
    // The panel opens in SHORT with 5 s left outside its range, and the knob still takes SHORT's
    // limits.
    openWith (false, 5.0f);

    EXPECT_NEAR (rawValue ("delay"), 5.0f, 1e-5f);
    expectKnobRange (false);
}

TEST_F (DelayRangeTest, RangeHelperNormalisesAndSpacesTheHeads)
{
    struct Case
    {
        bool longMode;
        double delay;
        float spacing;
    };

    // Spacing runs from 22 at a range's start to 330 at its end, and 176 at the skewed centre,
    // which is midway: (22 + 330) / 2 = 176. Delays outside the mode's range clamp, so 5 s in
    // SHORT gives 330 and 0.5 s in LONG gives 22.
    const Case cases[] = {
        { false, 0.01, 22.0f }, { false, 0.25, 176.0f }, { false, 2.0, 330.0f }, { false, 5.0, 330.0f },
        { true, 2.0, 22.0f },   { true, 12.0, 176.0f },  { true, 120.0, 330.0f }, { true, 0.5, 22.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (DelayModeRange::headSpacing (c.delay, c.longMode), c.spacing, 1e-3f)
            << c.delay << (c.longMode ? " LONG" : " SHORT");

    // The skew is log 0.5 divided by the log of the centre's fraction of the range. SHORT gives
    // (0.25 − 0.01) / (2 − 0.01) = 0.24 / 1.99 and LONG gives (12 − 2) / (120 − 2) = 10 / 118,
    // which puts each centre at half travel.
    EXPECT_NEAR (DelayModeRange::forMode (false).skew, std::log (0.5) / std::log (0.24 / 1.99), 1e-12);
    EXPECT_NEAR (DelayModeRange::forMode (true).skew, std::log (0.5) / std::log (10.0 / 118.0), 1e-12);
    // The head travel limit is 0 at both spacing extremes and 77 at the centre spacing of 176.
    EXPECT_EQ (DelayModeRange::headTravelLimit (22.0f), 0.0f);
    EXPECT_EQ (DelayModeRange::headTravelLimit (176.0f), 77.0f);
    EXPECT_EQ (DelayModeRange::headTravelLimit (330.0f), 0.0f);
}

namespace
{
struct PanelStateCase
{
    const char* name;
    bool longMode;
    float delay;
    // A void var means the property is removed and not set.
    juce::var storedHeadOffset;   // void: absent
    float expectedHeadOffset;
};

const PanelStateCase panelStateCases[] = {
    { "absent offset", true, 12.0f, {}, 0.0f },
    { "offset within the travel", true, 12.0f, 40.0, 40.0f },
    { "offset beyond the travel at mid delay", true, 12.0f, 200.0, 77.0f },
    { "negative offset beyond the travel", false, 0.25f, -120.0, -77.0f },
    { "no travel at the range end", true, 120.0f, 50.0, 0.0f },
    { "no travel at the range start", false, 0.01f, -50.0, 0.0f },
};
} // namespace

TEST_F (DelayRangeTest, OpeningThePanelClampsTheStoredHeadOffsetButKeepsTheStoredValue)
{
    for (const auto& c : panelStateCases)
    {
        SCOPED_TRACE (c.name);
        // A ValueTree copy shares its data with the processor's state, so edits made through it
        // reach the processor.
        auto state = processor.parameters.state;
        // The property is removed first, so no case inherits the offset the previous case stored.
        state.removeProperty (StateKeys::headCenterOffset, nullptr);

        if (! c.storedHeadOffset.isVoid())
            state.setProperty (StateKeys::headCenterOffset, c.storedHeadOffset, nullptr);

        openWith (c.longMode, c.delay);

        EXPECT_NEAR (editor->getDeck().getOffsets().headCenterOffset, c.expectedHeadOffset, 1e-3f);
        // The deck clamps its offset to the travel, but the stored property still equals what the
        // case put there; an absent property stays void.
        EXPECT_EQ (state.getProperty (StateKeys::headCenterOffset), c.storedHeadOffset);
    }
}

TEST_F (DelayRangeTest, OpeningThePanelReadsReelOffsetsAndTheHelpSwitch)
{
    openEditor();
    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, 0.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 0.0f);
    EXPECT_TRUE (editor->areHelperMessagesEnabled());

    auto state = processor.parameters.state;
    state.setProperty (StateKeys::leftReelOffset, -42.5, nullptr);
    state.setProperty (StateKeys::rightReelOffset, 61.25, nullptr);
    state.setProperty (StateKeys::showHelperMessages, false, nullptr);
    // The editor is opened again so that its constructor reads the newly stored properties.
    openEditor();

    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, -42.5f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 61.25f);
    EXPECT_FALSE (editor->areHelperMessagesEnabled());
}

TEST_F (DelayRangeTest, OffsetsThatAreNotFiniteNumbersReadAsHome)
{
    auto state = processor.parameters.state;
    // Three non-finite forms are used: a string, positive infinity and a negated NaN. Each one
    // reads as the home offset of 0.
    state.setProperty (StateKeys::leftReelOffset, "nan", nullptr);
    state.setProperty (StateKeys::rightReelOffset, std::numeric_limits<double>::infinity(), nullptr);
    state.setProperty (StateKeys::headCenterOffset, -std::numeric_limits<double>::quiet_NaN(), nullptr);
    openWith (true, 12.0f);

    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, 0.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 0.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().headCenterOffset, 0.0f);
}
