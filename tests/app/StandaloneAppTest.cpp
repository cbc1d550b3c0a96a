// End-to-end tests of the desktop application: the built program runs on a
// private virtual X display and a private JACK server, with its home folder in
// a temporary folder. A JACK client of the test plays a tone into the
// application's inputs and records its outputs; the window is probed
// through X11; after the quit the settings file is read back.

#include "AppSettingsFile.h"
#include "ChildProcess.h"
#include "JackProbe.h"
#include "JackServer.h"
#include "Polling.h"
#include "../support/TemporaryFolder.h"
#include "ToneMeasurement.h"
#include "X11WindowProbe.h"
#include "XvfbServer.h"

#include "../support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace std::chrono_literals;

namespace
{
constexpr auto windowTimeout = 30s;
constexpr auto portsTimeout = 30s;
constexpr auto quitTimeout = 30s;
constexpr auto toneSearchTimeout = 30s;

const std::string appClient = "Ombrevane";
const std::array<std::string, 2> appInputs { appClient + ":in_1", appClient + ":in_2" };
const std::array<std::string, 2> appOutputs { appClient + ":out_1", appClient + ":out_2" };

constexpr double toneFrequency = 1000.0;   // a whole number of cycles in every analysis window
constexpr float toneAmplitude = 0.25f;
constexpr double maxRecordSeconds = 40.0;

// With the input live, the dry path alone brings the tone out at well over a
// fifth of its level with the default controls (tape mix 0.5, spring mix 0.2);
// muted, nothing may come out at all.
constexpr double minimumPassedAmplitude = 0.2 * toneAmplitude;
constexpr double maximumSilentRms = 1.0e-4;

// The colour of the wrapper's "Audio input is muted" bar (light goldenrod yellow).
constexpr unsigned long notificationBarColour = 0xfafad2;

constexpr float seededDamping = 0.83f;

std::string readWholeFile (const std::string& path, size_t maxCharacters = 6000)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    auto content = text.str();

    if (content.size() > maxCharacters)
        content = "..." + content.substr (content.size() - maxCharacters);

    return content;
}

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
    juce::MemoryBlock blob;
    if (! blob.fromBase64Encoding (base64State) || blob.isEmpty())
        return -1.0f;

    LoopwrightAudioProcessor processor;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return ProcessorTestUtils::parameterValue (processor, "reverbDamping");
}

enum class QuitMethod { terminateSignal, interruptSignal, windowCloseButton };

bool exitedNormally (int status)
{
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

std::string describeStatus (int status)
{
    if (WIFEXITED (status))
        return "exit code " + std::to_string (WEXITSTATUS (status));
    if (WIFSIGNALED (status))
        return "killed by signal " + std::to_string (WTERMSIG (status));
    return "status " + std::to_string (status);
}
} // namespace

// Starts a private X display and JACK server for each test; every process
// the test starts is stopped by the members' destructors, also on failure.
class StandaloneAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE (findProgram ("Xvfb").empty()) << "Xvfb is needed (Debian package xvfb)";
        ASSERT_FALSE (findProgram ("jackd").empty()) << "jackd is needed (Debian package jackd2)";
        ASSERT_TRUE (std::filesystem::exists (applicationBinary)) << "build Ombrevane_Standalone first: " << applicationBinary;

        std::filesystem::create_directories (home());
        xvfb = std::make_unique<XvfbServer> (folder.path());
        jack = std::make_unique<JackServer> (folder.path());
        screen = std::make_unique<X11WindowProbe> (xvfb->displayName());
    }

    void TearDown() override
    {
        if (! HasFailure())
            return;

        stopApp();

        for (const auto& log : { folder.path() / "app.log", folder.path() / "jackd.log", folder.path() / "xvfb.log",
                                 AppSettingsFile::locationForHome (home()) })
            if (std::filesystem::exists (log))
                std::cerr << "----- " << log.filename().string() << " -----\n" << readWholeFile (log.string()) << "\n";
    }

    std::filesystem::path home() const { return folder.path() / "home"; }
    std::filesystem::path settingsFile() const { return AppSettingsFile::locationForHome (home()); }

    void launchApp()
    {
        ChildProcess::Options options;
        options.arguments = { applicationBinary };
        options.environment = environmentWithout ({ "HOME", "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "JACK_DEFAULT_SERVER",
                                                    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" });
        options.environment.push_back ("HOME=" + home().string());
        options.environment.push_back ("DISPLAY=" + xvfb->displayName());
        options.environment.push_back ("JACK_DEFAULT_SERVER=" + jack->serverName());
        options.environment.push_back ("JACK_NO_AUDIO_RESERVATION=1");
        options.logFile = (folder.path() / "app.log").string();

        app = std::make_unique<ChildProcess> (options);
    }

    void stopApp()
    {
        if (app != nullptr)
            app->stop (SIGKILL, 5s);
    }

    // The application's main window, once it is shown.
    void waitForMainWindow (X11WindowProbe::Window& window)
    {
        std::optional<X11WindowProbe::Window> found;
        const bool shown = waitUntil ([&] { found = screen->findShownWindow ("Ombrevane"); return found.has_value() || ! app->isRunning(); },
                                      windowTimeout, 100ms);

        ASSERT_TRUE (app->isRunning()) << "the application ended during start-up";
        ASSERT_TRUE (shown && found.has_value()) << "no window titled \"Ombrevane\" within 30 s";
        window = *found;
    }

    void openProbe()
    {
        probe = std::make_unique<JackProbe> (jack->serverName(), (float) toneFrequency, toneAmplitude, maxRecordSeconds);
    }

    // Waits for the application's JACK ports, then feeds the tone into both
    // inputs and records both outputs.
    void connectProbeToApp()
    {
        const bool portsUp = waitUntil ([&] {
            for (const auto& port : appInputs) if (! probe->portExists (port)) return false;
            for (const auto& port : appOutputs) if (! probe->portExists (port)) return false;
            return true;
        }, portsTimeout, 100ms);

        ASSERT_TRUE (portsUp) << "the application's JACK ports did not appear within 30 s";

        for (int channel = 0; channel < 2; ++channel)
        {
            ASSERT_TRUE (probe->connect (JackProbe::tonePort, appInputs[(size_t) channel]));
            ASSERT_TRUE (probe->connect (appOutputs[(size_t) channel], JackProbe::recordPorts[channel]));
            ASSERT_TRUE (probe->isConnected (JackProbe::tonePort, appInputs[(size_t) channel]));
            ASSERT_TRUE (probe->isConnected (JackProbe::recordPorts[channel], appOutputs[(size_t) channel]));
        }
    }

    int analysisWindowFrames() const { return probe->sampleRate() / 2; }

    // Tone amplitude on both recorded outputs over half-second windows, until
    // a window carries the tone on both or the search times out; returns the
    // last window's amplitudes.
    std::array<double, 2> searchForToneInOutputs()
    {
        const int frames = analysisWindowFrames();
        std::array<double, 2> amplitudes {};

        const auto deadline = std::chrono::steady_clock::now() + toneSearchTimeout;
        probe->restartRecording();

        for (int start = 0; std::chrono::steady_clock::now() < deadline
                            && probe->waitForRecordedFrames (start + frames, toneSearchTimeout); start += frames)
        {
            for (int channel = 0; channel < 2; ++channel)
                amplitudes[(size_t) channel] = ToneMeasurement::toneAmplitude (probe->recorded (channel, start, frames),
                                                                               toneFrequency, probe->sampleRate());

            if (amplitudes[0] >= minimumPassedAmplitude && amplitudes[1] >= minimumPassedAmplitude)
                break;
        }
        return amplitudes;
    }

    // RMS of both outputs over two seconds of recording.
    std::array<double, 2> outputRmsOverTwoSeconds()
    {
        const int frames = 2 * probe->sampleRate();
        probe->restartRecording();

        if (! probe->waitForRecordedFrames (frames, toneSearchTimeout))
            return { -1.0, -1.0 };

        return { ToneMeasurement::rms (probe->recorded (0, 0, frames)), ToneMeasurement::rms (probe->recorded (1, 0, frames)) };
    }

    void quitApp (QuitMethod method, const X11WindowProbe::Window& window, int& exitStatus)
    {
        switch (method)
        {
            case QuitMethod::terminateSignal:   app->sendSignal (SIGTERM); break;
            case QuitMethod::interruptSignal:   app->sendSignal (SIGINT); break;
            case QuitMethod::windowCloseButton: screen->requestClose (window); break;
        }

        const auto status = app->waitForExit (quitTimeout);
        ASSERT_TRUE (status.has_value()) << "the application did not quit within 30 s";
        exitStatus = *status;
    }

    const std::string applicationBinary = OMBREVANE_STANDALONE_PATH;

    // Destroyed bottom-up: the probe and the application go before the servers.
    TemporaryFolder folder { "ombrevane-e2e" };
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<JackServer> jack;
    std::unique_ptr<X11WindowProbe> screen;
    std::unique_ptr<ChildProcess> app;
    std::unique_ptr<JackProbe> probe;
};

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
