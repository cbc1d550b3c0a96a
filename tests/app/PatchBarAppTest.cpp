// The patch bar under the real pointer and keyboard: stepping to a patch with
// ">" and saving the panel under a typed name through the save dialog. What
// happened is read from the patch folder and from the state the application
// stores at quit.

#include "StandaloneAppFixture.h"

#include <map>

namespace
{
// Centres of the patch bar's ">" and SAVE buttons in editor pixels.
constexpr float nextButtonX = 461.0f, nextButtonY = 73.0f;
constexpr float saveButtonX = 511.0f, saveButtonY = 73.0f;

constexpr auto dialogTimeout = 20s;
constexpr auto saveTimeout = 20s;

std::map<std::string, float> parameterValues (const LoopwrightAudioProcessor& processor)
{
    std::map<std::string, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID().toStdString()] = ProcessorTestUtils::parameterValue (processor, ranged->getParameterID());
    return values;
}

std::map<std::string, float> parameterValuesInPatch (const juce::File& file)
{
    LoopwrightAudioProcessor reader;
    EXPECT_TRUE (reader.loadPresetFile (file)) << file.getFullPathName();
    return parameterValues (reader);
}

class StandaloneAppPatchBarTest : public StandaloneAppTest
{
protected:
    juce::File patchFolder() const
    {
        return juce::File (home().string()).getChildFile ("Library/Application Support/Ombrevane/Presets");
    }

    void click (const X11WindowProbe::Window& window, float x, float y)
    {
        input().click (editorPointOnScreen (window, x, y));
    }

    // The state the application stored at quit.
    std::unique_ptr<LoopwrightAudioProcessor> quitAndReadStoredState (const X11WindowProbe::Window& window)
    {
        int exitStatus = -1;
        quitApp (QuitMethod::terminateSignal, window, exitStatus);
        EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

        const auto settings = AppSettingsFile::read (settingsFile());
        return settings != nullptr ? processorRestoredFrom (settings->getValue ("filterState")) : nullptr;
    }
};
} // namespace

// From a first start (no patch current), ">" loads the first factory patch.
TEST_F (StandaloneAppPatchBarTest, NextArrowLoadsTheFirstPatch)
{
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window));

    click (window, nextButtonX, nextButtonY);

    const auto stored = quitAndReadStoredState (window);
    ASSERT_NE (stored, nullptr) << "no state stored at quit";

    EXPECT_EQ (stored->getCurrentPresetName(), "01 - Silver Slap");
    EXPECT_EQ (parameterValues (*stored), parameterValuesInPatch (patchFolder().getChildFile ("01 - Silver Slap.lwtp")));
    EXPECT_FLOAT_EQ (ProcessorTestUtils::parameterValue (*stored, "delay"), 0.135f);
    EXPECT_FLOAT_EQ (ProcessorTestUtils::parameterValue (*stored, "tone"), 13500.0f);
}

// SAVE opens the dialog with the loaded patch's name proposed and selected in
// the name field, which holds the keyboard: what the user types at once
// replaces the proposal, and Return writes the patch under the typed name
// with the panel's values. The loaded patch's file stays as it was, and the
// new patch becomes the current one.
TEST_F (StandaloneAppPatchBarTest, SaveWritesThePatchUnderTheTypedName)
{
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window));

    click (window, nextButtonX, nextButtonY);   // values that are not the defaults
    const auto loadedPatch = patchFolder().getChildFile ("01 - Silver Slap.lwtp");
    ASSERT_TRUE (waitUntil ([&] { return loadedPatch.existsAsFile(); }, saveTimeout, 100ms));
    const auto loadedPatchText = loadedPatch.loadFileAsString();
    const auto loadedPatchWritten = loadedPatch.getLastModificationTime();

    click (window, saveButtonX, saveButtonY);

    std::optional<X11WindowProbe::Window> dialog;
    const bool dialogShown = waitUntil ([&] { dialog = screen->findShownWindow ("Save Ombrevane Patch"); return dialog.has_value(); },
                                        dialogTimeout, 100ms);
    ASSERT_TRUE (dialogShown) << "no window titled \"Save Ombrevane Patch\"";

    input().typeText ("Tape Echo 7");
    input().pressKey ("Return");

    const auto file = patchFolder().getChildFile ("Tape Echo 7.lwtp");
    EXPECT_TRUE (waitUntil ([&] { return file.existsAsFile(); }, saveTimeout, 100ms)) << "no patch file written under the typed name";
    EXPECT_TRUE (waitUntil ([&] { return ! screen->findShownWindow ("Save Ombrevane Patch").has_value(); },
                            dialogTimeout, 100ms)) << "the dialog stayed open";

    const auto stored = quitAndReadStoredState (window);
    ASSERT_NE (stored, nullptr) << "no state stored at quit";

    EXPECT_EQ (stored->getCurrentPresetName(), "Tape Echo 7");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (parameterValuesInPatch (file), parameterValues (*stored));
    EXPECT_FLOAT_EQ (ProcessorTestUtils::parameterValue (*stored, "delay"), 0.135f);
    EXPECT_EQ (loadedPatch.loadFileAsString(), loadedPatchText) << "the loaded patch was overwritten";
    EXPECT_EQ (loadedPatch.getLastModificationTime(), loadedPatchWritten) << "the loaded patch was written again";
}

namespace
{
// The largest |y[n] - y[n - 1]| of a recording over [from, to).
float largestStep (const std::vector<float>& recording, int from, int to)
{
    float largest = 0.0f;

    for (int i = std::max (1, from); i < std::min (to, (int) recording.size()); ++i)
        largest = std::max (largest, std::abs (recording[(size_t) i] - recording[(size_t) i - 1]));

    return largest;
}

// A patch file holding `settings` (the rest at their defaults).
void writePatch (const juce::File& file, std::initializer_list<std::pair<const char*, float>> settings)
{
    juce::XmlElement tree ("PARAMETERS");

    for (const auto& [id, value] : settings)
    {
        auto* parameter = tree.createNewChildElement ("PARAM");
        parameter->setAttribute ("id", id);
        parameter->setAttribute ("value", value);
    }

    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (tree.writeTo (file));
}
} // namespace

// ">" while the repeats of the tone ring: from a patch of repeats alone
// (mix 1, regeneration 0.3, unsaturated) to one of the dry tone alone (mix 0). The
// recording steps no further between two samples across the change than the
// tone does before and after it: the new patch arrives without a click.
TEST_F (StandaloneAppPatchBarTest, NextArrowWhileEchoesRingChangesTheSoundWithoutAClick)
{
    const auto wet = patchFolder().getChildFile ("00 A Repeats.lwtp");
    const auto dry = patchFolder().getChildFile ("00 B Dry Tone.lwtp");
    ASSERT_NO_FATAL_FAILURE (writePatch (wet, { { "delayMode", 0.0f }, { "delay", 0.1f }, { "feedback", 0.3f }, { "drive", 0.0f }, { "mix", 1.0f },
                                                { "wow", 0.0f }, { "lfoEnabled", 0.0f }, { "reverbEnabled", 0.0f } }));
    ASSERT_NO_FATAL_FAILURE (writePatch (dry, { { "delayMode", 0.0f }, { "delay", 0.1f }, { "feedback", 0.3f }, { "drive", 0.0f }, { "mix", 0.0f },
                                                { "wow", 0.0f }, { "lfoEnabled", 0.0f }, { "reverbEnabled", 0.0f } }));

    LoopwrightAudioProcessor startingState;
    ASSERT_TRUE (startingState.loadPresetFile (wet));
    juce::MemoryBlock blob;
    startingState.getStateInformation (blob);

    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (launchWithInputLive (window, blob));
    openProbe();
    ASSERT_NO_FATAL_FAILURE (connectProbeToApp());
    ASSERT_GE (searchForToneInOutputs()[0], minimumPassedAmplitude) << "the repeats of the tone never came out";

    const int rate = probe->sampleRate();
    probe->restartRecording();
    ASSERT_TRUE (probe->waitForRecordedFrames (rate / 2, toneSearchTimeout));
    const int clickFrame = probe->recordedFrameCount();
    click (window, nextButtonX, nextButtonY);
    const int settled = clickFrame + rate;
    ASSERT_TRUE (probe->waitForRecordedFrames (settled + rate / 2, toneSearchTimeout));

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto recording = probe->recorded (channel, 0, settled + rate / 2);
        const float before = largestStep (recording, 0, clickFrame);
        const float after = largestStep (recording, settled, (int) recording.size());
        EXPECT_GT (std::abs (before - after), 0.1f * before) << "channel " << channel << ": the patch did not change the sound";

        // The gains glide linearly, so the tone between the two stays within
        // their levels; its steps grow by the glide's slope only (0.1 %).
        EXPECT_LE (largestStep (recording, clickFrame, settled), 1.01f * std::max (before, after))
            << "channel " << channel << "; steps before " << before << ", after " << after;
    }

    const auto stored = quitAndReadStoredState (window);
    ASSERT_NE (stored, nullptr) << "no state stored at quit";
    EXPECT_EQ (stored->getCurrentPresetName(), "00 B Dry Tone");
}
