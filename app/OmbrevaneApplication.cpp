#include "app/OmbrevaneApplication.h"

#include "app/CommandLineAnswers.h"
#include "app/SettingsFileOptions.h"

#include <iostream>

OmbrevaneApplication::OmbrevaneApplication()
{
    appProperties.setStorageParameters (makeSettingsFileOptions());
}

const juce::String OmbrevaneApplication::getApplicationName()    { return "Ombrevane"; }
const juce::String OmbrevaneApplication::getApplicationVersion() { return "1.0.1"; }
bool OmbrevaneApplication::moreThanOneInstanceAllowed()          { return true; }
void OmbrevaneApplication::anotherInstanceStarted (const juce::String&) {}

void OmbrevaneApplication::initialise (const juce::String&)
{
    if (const auto answer = CommandLineAnswers::answerFor (getCommandLineParameterArray(), getApplicationVersion());
        answer.isNotEmpty())
    {
        std::cout << answer << std::flush;
        quit();
        return;
    }

    // Installed before the window is built, so a quit signal that arrives
    // while the audio device opens is still handled as a quit request once
    // the message loop runs.
    quitSignalWatcher = std::make_unique<QuitSignalWatcher> ([this] { systemRequestedQuit(); });

    mainWindow = createWindow();
    keepWindowOnItsDisplay (*mainWindow);
    mainWindow->setVisible (true);
}

std::unique_ptr<juce::StandaloneFilterWindow> OmbrevaneApplication::createWindow()
{
    // No preferred channel configurations: the processor's own stereo buses
    // decide. MIDI input devices are not opened automatically.
    constexpr bool takeOwnershipOfSettings = false;
    constexpr bool autoOpenMidiDevices = false;

    return std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings(),
        takeOwnershipOfSettings,
        juce::String(),
        nullptr,
        juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
        autoOpenMidiDevices);
}

void OmbrevaneApplication::keepWindowOnItsDisplay (juce::Component& window)
{
    // The wrapper clamps a stored position with the window's size at that
    // moment; a resizable editor then widens the window's border, which can
    // leave its edge past the display. Clamp again with the final size.
    const auto bounds = window.getBounds();

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds))
    {
        const auto area = display->userArea;
        window.setTopLeftPosition (juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()),
                                   juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()));
    }
}

void OmbrevaneApplication::shutdown()
{
    // The window's destructor stores "windowX"/"windowY"; the plug-in holder
    // it owns stops audio and stores "audioSetup" and "shouldMuteInput".
    mainWindow = nullptr;

    // The settings file normally writes 3 s after a change; write it now.
    appProperties.saveIfNeeded();

    // The signal handlers stay until here, so a second SIGTERM or Ctrl+C
    // during shutdown cannot cut the settings file write short.
    quitSignalWatcher = nullptr;
}

void OmbrevaneApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // Open modal windows (dialogs, menus) are dismissed first; the quit is
    // retried once they have gone.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}
