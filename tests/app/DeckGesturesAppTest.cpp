// The drawn deck played with the real pointer: the reels, the heads and the
// idler are pressed and dragged through XTest at the places the panel draws
// them, and what that did is read from the state stored at quit and from the
// audio recorded through JACK.

#include "StandaloneAppFixture.h"

#include "editor/DeckGeometry.h"
#include "editor/DeckGestureLaws.h"
#include "editor/DelayModeRange.h"
#include "state/StateKeys.h"

#include <fstream>
#include <sstream>

namespace
{
// The processor's state after the given settings, as a state blob.
juce::MemoryBlock stateBlobWith (std::initializer_list<std::pair<const char*, float>> settings)
{
    LoopwrightAudioProcessor processor;

    for (const auto& [id, value] : settings)
        ProcessorTestUtils::setParameter (processor, id, value);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

float normalisedValue (const LoopwrightAudioProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id)->getValue();
}

// Where the deck sits before anything moved: the reels at home, the heads
// placed by the default delay, the idler at rest.
DeckGeometry::DeckState restingDeck()
{
    DeckGeometry::DeckState deck;
    deck.delay = 4.0f;
    deck.delayMode = 1.0f;
    return deck;
}
} // namespace

class DeckGesturesAppTest : public StandaloneAppTest
{
protected:
    void startApp (const juce::MemoryBlock& state = {})
    {
        ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window, state));
    }

    XTestInput::Point onScreen (juce::Point<float> editorPoint) const
    {
        return editorPointOnScreen (window, editorPoint.x, editorPoint.y, panelScale);
    }

    // The panel size the application opens at, remembered in the user's
    // configuration folder as the "Panel size" menu leaves it.
    void rememberPanelSize (int percent)
    {
        const auto file = home() / ".config" / "Ombrevane" / "panel.conf";
        std::filesystem::create_directories (file.parent_path());
        std::ofstream (file) << "size=" << percent << "\n";
        panelScale = (float) percent / 100.0f;
    }

    float panelScale = 1.0f;

    // Quits through SIGTERM and reads back the state the application stored.
    std::unique_ptr<LoopwrightAudioProcessor> quitAndReadStoredState()
    {
        int exitStatus = -1;
        quitApp (QuitMethod::terminateSignal, window, exitStatus);
        EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

        const auto settings = AppSettingsFile::read (settingsFile());
        auto stored = processorRestoredFrom (settings->getValue ("filterState"));
        EXPECT_NE (stored, nullptr) << "no state stored at quit";
        return stored;
    }

    X11WindowProbe::Window window;
};

// The right reel dragged 45 px outwards: its offset is stored, the delay
// lengthens with the reel spread (0.5 to 0.625) and regeneration and tone
// fall while saturation rises, each by its share of a quarter track.
TEST_F (DeckGesturesAppTest, RightReelDraggedOutStoresItsOffsetAndReshapesTheTape)
{
    ASSERT_NO_FATAL_FAILURE (startApp());

    const auto reel = DeckGeometry::rightReelCentre (restingDeck());
    input().drag (onScreen (reel), onScreen (reel + juce::Point<float> (45.0f, 0.0f)), 15);

    const auto stored = quitAndReadStoredState();
    ASSERT_NE (stored, nullptr);

    EXPECT_EQ ((double) stored->getPanelProperty (StateKeys::rightReelOffset, 0.0), 45.0);
    EXPECT_EQ ((double) stored->getPanelProperty (StateKeys::leftReelOffset, 0.0), 0.0);

    const LoopwrightAudioProcessor defaults;
    const float delayNormAtPress = (float) DelayModeRange::normalise (4.0, true);
    const float expectedDelayNorm = DeckGestureLaws::delayNormForSpread (0.625f, 0.5f, delayNormAtPress);
    const auto expectedDelay = DelayModeRange::forMode (true).convertFrom0to1 (expectedDelayNorm);
    EXPECT_NEAR (ProcessorTestUtils::parameterValue (*stored, "delay"), expectedDelay, expectedDelay * 1.0e-4);

    const float outward = 45.0f / 180.0f;
    EXPECT_NEAR (normalisedValue (*stored, "feedback"), normalisedValue (defaults, "feedback") - 0.3f * outward, 1.0e-4f);
    EXPECT_NEAR (normalisedValue (*stored, "tone"), normalisedValue (defaults, "tone") - 0.24f * outward, 1.0e-4f);
    EXPECT_NEAR (normalisedValue (*stored, "drive"), normalisedValue (defaults, "drive") + 0.16f * outward, 1.0e-4f);
    EXPECT_EQ (normalisedValue (*stored, "wow"), normalisedValue (defaults, "wow"));
}

// The panel at 200 %: the window opens at twice the panel's size, and the
// real pointer's presses land where the scaled panel draws the right reel
// and the HOLD LOOP lamp.
TEST_F (DeckGesturesAppTest, AtTwiceThePanelSizeTheReelAndTheLampAnswerWhereTheyAreDrawn)
{
    rememberPanelSize (200);
    ASSERT_NO_FATAL_FAILURE (startApp());
    EXPECT_GE (window.width, 2 * editorWidth);
    EXPECT_GE (window.height, 2 * editorHeight);

    const auto reel = DeckGeometry::rightReelCentre (restingDeck());
    input().drag (onScreen (reel), onScreen (reel + juce::Point<float> (45.0f, 0.0f)), 15);
    input().click (onScreen ({ 646.0f, 517.0f }));

    const auto stored = quitAndReadStoredState();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ ((double) stored->getPanelProperty (StateKeys::rightReelOffset, 0.0), 45.0);
    EXPECT_EQ (ProcessorTestUtils::parameterValue (*stored, "hold"), 1.0f);
}

// The playback head dragged 40 px right: the heads spread 40 px further,
// which sets the delay, and the pair's centre moves 20 px right.
TEST_F (DeckGesturesAppTest, PlaybackHeadDraggedRightLengthensTheDelay)
{
    ASSERT_NO_FATAL_FAILURE (startApp());

    const auto [record, playback] = DeckGeometry::tapeHeadBounds (restingDeck());
    const auto head = playback.getCentre();
    input().drag (onScreen (head), onScreen (head + juce::Point<float> (40.0f, 0.0f)), 10);

    const auto stored = quitAndReadStoredState();
    ASSERT_NE (stored, nullptr);

    const float spacing = playback.getCentreX() - record.getCentreX();
    const auto drag = DeckGestureLaws::dragHead (false, spacing, 0.0f, 40.0f);
    const auto expectedDelay = DelayModeRange::forMode (true).convertFrom0to1 (drag.delayNorm);

    EXPECT_GT (expectedDelay, 4.5);
    EXPECT_NEAR (ProcessorTestUtils::parameterValue (*stored, "delay"), expectedDelay, expectedDelay * 1.0e-4);
    EXPECT_NEAR ((double) stored->getPanelProperty (StateKeys::headCenterOffset, 0.0), 20.0, 1.0e-3);
}

// Holding the idler for a second brakes the tape: the repeats of a steady
// 1 kHz tone slide far away from its pitch while the idler is held (the delay
// stretches from 0.1 s towards 1.25 s), and are back on it two seconds after
// the release. Only the repeats are heard (mix 1),
// without regeneration, wow, reel LFO or spring tank, so every pitch change
// comes from the tape speed.
TEST_F (DeckGesturesAppTest, HoldingTheIdlerDivesThePitchOfTheRepeatsUntilTheRelease)
{
    ASSERT_NO_FATAL_FAILURE (startApp (stateBlobWith ({ { "delayMode", 0.0f }, { "delay", 0.1f }, { "mix", 1.0f },
                                                        { "feedback", 0.0f }, { "wow", 0.0f }, { "lfoEnabled", 0.0f },
                                                        { "reverbEnabled", 0.0f } })));
    openProbe();
    ASSERT_NO_FATAL_FAILURE (connectProbeToApp());

    const auto amplitudes = searchForToneInOutputs();
    ASSERT_GE (amplitudes[0], minimumPassedAmplitude) << "the repeats of the tone never came out";

    const int rate = probe->sampleRate();
    probe->restartRecording();
    ASSERT_TRUE (probe->waitForRecordedFrames (rate / 2, toneSearchTimeout));

    const auto idler = DeckGeometry::loopIdlerCentre (restingDeck());
    input().moveTo (onScreen (idler));
    // Counted before the press: a count taken after it can already hold the
    // first braked frames when the test thread is held up for a moment.
    const int pressFrame = probe->recordedFrameCount();
    input().press();
    std::this_thread::sleep_for (1s);
    input().release();
    const int releaseFrame = probe->recordedFrameCount();

    const int afterRelease = 2 * rate;
    const int windowFrames = rate / 10;
    ASSERT_TRUE (probe->waitForRecordedFrames (releaseFrame + afterRelease + 4 * windowFrames, toneSearchTimeout));

    const auto frequencyAt = [&] (int start)
    {
        return ToneMeasurement::zeroCrossingFrequency (probe->recorded (0, start, windowFrames), rate);
    };

    std::ostringstream trace;
    for (int start = 0; start + windowFrames <= releaseFrame + afterRelease + 4 * windowFrames; start += windowFrames)
        trace << (start == pressFrame / windowFrames * windowFrames ? " [press]" : "")
              << (start == releaseFrame / windowFrames * windowFrames ? " [release]" : "")
              << " " << juce::roundToInt (frequencyAt (start));

    EXPECT_NEAR (frequencyAt (pressFrame - windowFrames), toneFrequency, 0.005 * toneFrequency)
        << "before the press; Hz per 0.1 s:" << trace.str();

    // The brake needs a few ticks to bite; from then on every window of the
    // hold is far off the tone's pitch.
    const int biteFrames = rate / 5;
    for (int start = pressFrame + biteFrames; start + windowFrames <= releaseFrame; start += windowFrames)
        EXPECT_GT (std::abs (frequencyAt (start) - toneFrequency), 0.05 * toneFrequency)
            << "while held, " << (start - pressFrame) * 1000 / rate << " ms after the press; Hz per 0.1 s:" << trace.str();

    // Released, the brake winds back by 7.5 % a tick: the delay shrinks, so
    // the repeats shoot above the pitch (a brake still on would only ever
    // pull them below it) and glide back onto it, within a third of a
    // semitone (2 %) two seconds later.
    double highest = 0.0;
    for (int start = releaseFrame; start + windowFrames <= releaseFrame + rate; start += windowFrames)
        highest = std::max (highest, frequencyAt (start));
    EXPECT_GT (highest, 1.05 * toneFrequency) << "after the release; Hz per 0.1 s:" << trace.str();

    for (int windowIndex = 0; windowIndex < 4; ++windowIndex)
        EXPECT_NEAR (frequencyAt (releaseFrame + afterRelease + windowIndex * windowFrames), toneFrequency, 0.02 * toneFrequency)
            << "2 s after the release; Hz per 0.1 s:" << trace.str();

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);
}
