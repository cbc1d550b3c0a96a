#pragma once

#include <cmath>

// The end-to-end fixture of the desktop application: the built program runs
// on a private virtual X display and a private JACK server, with its home
// folder in a temporary folder. A JACK client of the test plays a tone into
// the application's inputs and records its outputs; the window is probed
// through X11 and driven through XTest; after the quit the settings file is
// read back.

#include "AppSettingsFile.h"
#include "../support/ChildProcess.h"
#include "JackProbe.h"
#include "JackServer.h"
#include "../support/Polling.h"
#include "ToneMeasurement.h"
#include "X11WindowProbe.h"
#include "XTestInput.h"
#include "XvfbServer.h"
#include "../support/ProcessorTestUtils.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

inline constexpr auto windowTimeout = 30s;
inline constexpr auto portsTimeout = 30s;
inline constexpr auto quitTimeout = 30s;
inline constexpr auto toneSearchTimeout = 30s;
inline constexpr auto inputSettleTime = 500ms;

inline const std::string appClient = "Ombrevane";
inline const std::array<std::string, 2> appInputs { appClient + ":in_1", appClient + ":in_2" };
inline const std::array<std::string, 2> appOutputs { appClient + ":out_1", appClient + ":out_2" };

inline constexpr double toneFrequency = 1000.0;   // a whole number of cycles in every analysis window
inline constexpr float toneAmplitude = 0.25f;
inline constexpr double maxRecordSeconds = 40.0;

// With the input live, the dry path alone brings the tone out at well over a
// fifth of its level with the default controls (tape mix 0.5, spring mix 0.2);
// muted, nothing may come out at all.
inline constexpr double minimumPassedAmplitude = 0.2 * toneAmplitude;
inline constexpr double maximumSilentRms = 1.0e-4;
// The editor's fixed size inside the application's window.
inline constexpr int editorWidth = 760;
inline constexpr int editorHeight = 782;

inline std::string readWholeFile (const std::string& path, size_t maxCharacters = 6000)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf();
    auto content = text.str();

    if (content.size() > maxCharacters)
        content = "..." + content.substr (content.size() - maxCharacters);

    return content;
}

enum class QuitMethod { terminateSignal, interruptSignal, windowCloseButton };

inline bool exitedNormally (int status)
{
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

inline std::string describeStatus (int status)
{
    if (WIFEXITED (status))
        return "exit code " + std::to_string (WEXITSTATUS (status));
    if (WIFSIGNALED (status))
        return "killed by signal " + std::to_string (WTERMSIG (status));
    return "status " + std::to_string (status);
}

// Screen position of a point given in the panel's own pixels, on a panel
// shown at `scale` (its panel size). The window adds its own border on the
// left, right and bottom (the same width on each side) and its title bar,
// plus the muted-input bar when shown, above the editor, so the editor sits
// at the bottom of the window, centred sideways.
inline XTestInput::Point editorPointOnScreen (const X11WindowProbe::Window& window, float x, float y, float scale = 1.0f)
{
    const int width = (int) std::floor ((float) editorWidth * scale);
    const int height = (int) std::floor ((float) editorHeight * scale);
    const int border = (window.width - width) / 2;
    const int left = window.x + border;
    const int top = window.y + window.height - border - height;
    return { left + juce::roundToInt (x * scale), top + juce::roundToInt (y * scale) };
}

// A processor holding the state stored as "filterState" in the settings file
// (base64 of the state blob); null when it is not a state blob.
inline std::unique_ptr<LoopwrightAudioProcessor> processorRestoredFrom (const juce::String& base64State)
{
    juce::MemoryBlock blob;
    if (! blob.fromBase64Encoding (base64State) || blob.isEmpty())
        return nullptr;

    auto processor = std::make_unique<LoopwrightAudioProcessor>();
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    return processor;
}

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

    // Starts the application with its input unmuted (and `filterState` as
    // its stored state, when given) and waits for its main window.
    void launchWithInputLive (X11WindowProbe::Window& window, const juce::MemoryBlock& filterState = {})
    {
        AppSettingsFile::Seed seed;
        seed.muteInput = false;
        seed.filterState = filterState;
        AppSettingsFile::write (settingsFile(), seed);

        launchApp();
        ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window));
    }

    void stopApp()
    {
        if (app != nullptr)
            app->stop (SIGKILL, 5s);
    }

    // The application's main window, once it is shown.
    void waitForMainWindow (X11WindowProbe::Window& window, std::chrono::seconds timeout = windowTimeout)
    {
        std::optional<X11WindowProbe::Window> found;
        const bool shown = waitUntil ([&] { found = screen->findShownWindow ("Ombrevane"); return found.has_value() || ! app->isRunning(); },
                                      timeout, 100ms);

        ASSERT_TRUE (app->isRunning()) << "the application ended during start-up";
        ASSERT_TRUE (shown && found.has_value()) << "no window titled \"Ombrevane\" within " << timeout.count() << " s";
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
            // The server applies a connection at a later cycle of its graph,
            // so it shows a moment after jack_connect returns.
            ASSERT_TRUE (waitUntil ([&] { return probe->isConnected (JackProbe::tonePort, appInputs[(size_t) channel]); },
                                    portsTimeout, 10ms));
            ASSERT_TRUE (waitUntil ([&] { return probe->isConnected (JackProbe::recordPorts[channel], appOutputs[(size_t) channel]); },
                                    portsTimeout, 10ms));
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
        // Input sent through XTest is in the application's queue at once but
        // is handled on its next turns of the message loop, which a busy
        // machine can delay past a quit request that arrives by a timer.
        if (pointer != nullptr)
            std::this_thread::sleep_for (inputSettleTime);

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

    // The pointer and keyboard of the test's X display (XTestInput.h).
    XTestInput& input()
    {
        if (pointer == nullptr)
            pointer = std::make_unique<XTestInput> (xvfb->displayName());
        return *pointer;
    }

    // The first shown window with this title, waited for up to 20 s.
    std::optional<X11WindowProbe::Window> waitForShownWindow (const std::string& title)
    {
        std::optional<X11WindowProbe::Window> found;
        waitUntil ([&] { found = screen->findShownWindow (title); return found.has_value(); }, 20s, 100ms);
        return found;
    }

    // Opens the title bar's Options menu and chooses the item whose row is
    // centred itemCentreY pixels below the menu's top, as a hand does: onto
    // the item, then a press of a tenth of a second (the menu ignores a
    // release within its first quarter second, so a click cannot pass
    // through from the press that opened it).
    void chooseOptionsMenuItem (const X11WindowProbe::Window& window, int itemCentreY)
    {
        // The "Options" button: 60 x 18 pixels at (8, 6) in the window.
        input().click ({ window.x + 8 + 30, window.y + 6 + 9 });
        const auto menu = waitForShownWindow ("menu");
        ASSERT_TRUE (menu.has_value()) << "the Options menu did not open";

        input().moveTo ({ menu->x + menu->width / 2, menu->y + itemCentreY });
        std::this_thread::sleep_for (400ms);
        input().press();
        std::this_thread::sleep_for (100ms);
        input().release();
    }

    const std::string applicationBinary = OMBREVANE_STANDALONE_PATH;

    // Destroyed bottom-up: the probe and the application go before the servers.
    TemporaryFolder folder { "ombrevane-e2e" };
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<JackServer> jack;
    std::unique_ptr<X11WindowProbe> screen;
    std::unique_ptr<ChildProcess> app;
    std::unique_ptr<JackProbe> probe;
    std::unique_ptr<XTestInput> pointer;
};
