#include "app/OmbrevaneApplication.h"

#include "app/CommandLineAnswers.h"
#include "app/SettingsFileOptions.h"
#include "app/files/SettingsRecovery.h"
#include "app/files/SettingsRecoveryMessage.h"

#include <iostream>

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

    // Read before the window exists: the wrapper reads the audio setup, the
    // input mute, the stored state and the window position while it is built.
    const auto options = makeSettingsFileOptions();
    const auto start = SettingsRecovery::load (options.getDefaultFile(), juce::Time::getCurrentTime());
    settings = std::make_unique<SettingsFile> (options.getDefaultFile(), start.values, start.canSave,
                                               options.millisecondsBeforeSaving);

    mainWindow = std::make_unique<OmbrevaneWindow> (getApplicationName(), settings.get());
    keepWindowOnItsDisplay (*mainWindow);
    mainWindow->setVisible (true);

    if (start.report.has_value())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                SettingsRecoveryMessage::title(),
                                                SettingsRecoveryMessage::text (*start.report),
                                                {}, mainWindow.get());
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

    // The settings file normally writes 3 s after a change; write it now,
    // and say so in the terminal when the changes cannot be kept.
    if (settings != nullptr)
        if (const auto saved = settings->saveIfNeeded(); saved.failed())
            std::cerr << SettingsFile::notSavedMessage (settings->getFile(), saved) << std::endl;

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
