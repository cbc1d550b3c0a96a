#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "app/QuitSignalWatcher.h"

#include <memory>

// The desktop application: one JUCE standalone plug-in window around one
// processor, with this product's name, version and settings file.
//
// Quitting always goes through the same path, whatever asked for it (the
// window's close button, the system's quit request, or SIGTERM / SIGINT from
// a desktop logout or Ctrl+C): the processor state is written to the settings
// file, then shutdown() destroys the window (which stores its position) and
// the plug-in holder (which stores the audio setup) and flushes the file.
class OmbrevaneApplication : public juce::JUCEApplication
{
public:
    OmbrevaneApplication();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<juce::StandaloneFilterWindow> createWindow();
    static void keepWindowOnItsDisplay (juce::Component& window);

    juce::ApplicationProperties appProperties;
    std::unique_ptr<QuitSignalWatcher> quitSignalWatcher;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
