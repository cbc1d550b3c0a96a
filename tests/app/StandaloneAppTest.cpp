// End-to-end tests of the desktop application's start, audio path and quit:
// the window comes up where it was, the tone fed into its inputs comes out,
// and every way of quitting stores the state, the audio setup and the window
// position in the settings file.

#include "StandaloneAppFixture.h"

namespace
{
// The colour of the wrapper's "Audio input is muted" bar (light goldenrod yellow).
constexpr unsigned long notificationBarColour = 0xfafad2;

constexpr float seededDamping = 0.83f;

// The processor's state with a non-default damping, in the framework's blob
// layout but with the XML laid out over several indented lines. Restoring it
// and writing it back gives the same state in the processor's own compact
// layout, so a "filterState" that still holds these bytes after a quit was
// never rewritten.
juce::MemoryBlock indentedStateBlobWithDamping (float damping)
{
    LoopwrightAudioProcessor processor;
    ProcessorTestUtils::setParameter (processor, "reverbDamping", damping);

    juce::MemoryBlock compact;
    processor.getStateInformation (compact);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (compact.getData(), (int) compact.getSize());
    if (xml == nullptr)
        return {};

    const auto text = xml->toString (juce::XmlElement::TextFormat().withoutHeader());
    constexpr juce::uint32 blobMagic = 0x21324356;   // "VC2!"

    juce::MemoryBlock blob;
    {
        juce::MemoryOutputStream out (blob, false);
        out.writeInt ((int) blobMagic);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
    }
    return blob;
}

float dampingStoredIn (const juce::String& base64State)
{
    const auto processor = processorRestoredFrom (base64State);
    return processor != nullptr ? ProcessorTestUtils::parameterValue (*processor, "reverbDamping") : -1.0f;
}
} // namespace

//==============================================================================
struct QuitCase
{
    const char* name;
    QuitMethod method;
    juce::Point<int> savedWindowPosition;
};

void PrintTo (const QuitCase& quitCase, std::ostream* out) { *out << quitCase.name; }

class StandaloneAppQuitTest : public StandaloneAppTest,
                              public ::testing::WithParamInterface<QuitCase>
{
};

// A run with the input live: the window comes back where it was, the tone
// fed to the inputs comes out of the outputs, and every way of quitting
// stores the restored state, the audio setup and the window position.
TEST_P (StandaloneAppQuitTest, PlaysInputThroughTheEffectAndStoresEverythingAtQuit)
{
    const auto& param = GetParam();

    AppSettingsFile::Seed seed;
    seed.muteInput = false;
    seed.windowPosition = param.savedWindowPosition;
    seed.filterState = indentedStateBlobWithDamping (seededDamping);
    ASSERT_FALSE (seed.filterState.isEmpty()) << "the processor's state is not an XML blob";
    AppSettingsFile::write (settingsFile(), seed);

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));

    const juce::Rectangle<int> display (0, 0, XvfbServer::screenWidth, XvfbServer::screenHeight);
    const juce::Rectangle<int> windowArea (window.x, window.y, window.width, window.height);
    EXPECT_TRUE (display.contains (windowArea)) << "window at " << windowArea.toString();

    if (display.contains (param.savedWindowPosition))
    {
        EXPECT_EQ (windowArea.getPosition(), param.savedWindowPosition);
    }

    openProbe();
    ASSERT_NO_FATAL_FAILURE (connectProbeToApp());

    const auto amplitudes = searchForToneInOutputs();
    EXPECT_GE (amplitudes[0], minimumPassedAmplitude) << "left output";
    EXPECT_GE (amplitudes[1], minimumPassedAmplitude) << "right output";

    EXPECT_FALSE (screen->hasRowOfColour (window, notificationBarColour)) << "muted-input bar shown with the input live";

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (param.method, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    auto settings = AppSettingsFile::read (settingsFile());

    ASSERT_TRUE (settings->containsKey ("filterState"));
    EXPECT_NE (settings->getValue ("filterState"), seed.filterState.toBase64Encoding())
        << "the state was not written at quit";
    EXPECT_NEAR (dampingStoredIn (settings->getValue ("filterState")), seededDamping, 1.0e-4f);

    const auto audioSetup = settings->getXmlValue ("audioSetup");
    ASSERT_NE (audioSetup, nullptr);
    EXPECT_TRUE (audioSetup->hasTagName ("DEVICESETUP"));
    EXPECT_EQ (audioSetup->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (audioSetup->getStringAttribute ("audioInputDeviceName"), "system");
    EXPECT_EQ (audioSetup->getStringAttribute ("audioOutputDeviceName"), "system");
    EXPECT_EQ (audioSetup->getIntAttribute ("audioDeviceRate"), JackServer::sampleRate)
        << "the setup must be the one the application stored, not the seed";

    ASSERT_TRUE (settings->containsKey ("shouldMuteInput"));
    EXPECT_FALSE (settings->getBoolValue ("shouldMuteInput", true));

    ASSERT_TRUE (settings->containsKey ("windowX"));
    ASSERT_TRUE (settings->containsKey ("windowY"));
    EXPECT_EQ (settings->getIntValue ("windowX"), window.x);
    EXPECT_EQ (settings->getIntValue ("windowY"), window.y);
}

INSTANTIATE_TEST_SUITE_P (QuitWays, StandaloneAppQuitTest,
    ::testing::Values (QuitCase { "Sigterm", QuitMethod::terminateSignal, { 120, 90 } },
                       QuitCase { "SigintWithOffscreenPosition", QuitMethod::interruptSignal, { 5000, -300 } },
                       QuitCase { "WindowCloseButton", QuitMethod::windowCloseButton, { 64, 48 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// A first start with no settings file: the window is centred, the input is
// muted with the notification bar shown, and the quit creates the settings
// file with the input still muted.
TEST_F (StandaloneAppTest, FirstStartMutesTheInputCentresTheWindowAndCreatesTheSettingsFile)
{
    ASSERT_FALSE (std::filesystem::exists (settingsFile()));

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));

    const int centreX = window.x + window.width / 2;
    const int centreY = window.y + window.height / 2;
    EXPECT_NEAR (centreX, XvfbServer::screenWidth / 2, 8);
    EXPECT_NEAR (centreY, XvfbServer::screenHeight / 2, 8);

    EXPECT_TRUE (waitUntil ([&] { return screen->hasRowOfColour (window, notificationBarColour); }, 20s, 200ms))
        << "no muted-input notification bar";

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    ASSERT_TRUE (std::filesystem::exists (settingsFile()));
    auto settings = AppSettingsFile::read (settingsFile());

    ASSERT_TRUE (settings->containsKey ("shouldMuteInput"));
    EXPECT_TRUE (settings->getBoolValue ("shouldMuteInput", false));
    EXPECT_TRUE (settings->containsKey ("audioSetup"));

    juce::MemoryBlock state;
    EXPECT_TRUE (state.fromBase64Encoding (settings->getValue ("filterState")));
    EXPECT_GT (state.getSize(), 0u);

    EXPECT_EQ (settings->getIntValue ("windowX", -1), window.x);
    EXPECT_EQ (settings->getIntValue ("windowY", -1), window.y);
}

// Without a stored choice the input stays muted: a tone fed into the
// application's inputs does not reach its outputs.
TEST_F (StandaloneAppTest, InputIsMutedUntilTheUserUnmutesIt)
{
    AppSettingsFile::Seed seed;   // JACK selected, no "shouldMuteInput"
    AppSettingsFile::write (settingsFile(), seed);

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));

    openProbe();
    ASSERT_NO_FATAL_FAILURE (connectProbeToApp());

    EXPECT_TRUE (waitUntil ([&] { return screen->hasRowOfColour (window, notificationBarColour); }, 20s, 200ms))
        << "no muted-input notification bar";

    const auto rms = outputRmsOverTwoSeconds();
    EXPECT_GE (rms[0], 0.0) << "recording timed out";
    EXPECT_LE (rms[0], maximumSilentRms) << "left output";
    EXPECT_LE (rms[1], maximumSilentRms) << "right output";

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    auto settings = AppSettingsFile::read (settingsFile());
    EXPECT_TRUE (settings->getBoolValue ("shouldMuteInput", false));
}
