#pragma once

#include "app/OmbrevaneWindow.h"
#include "app/QuitSignalWatcher.h"
#include "app/files/SettingsFile.h"

#include <memory>

// The desktop application: one JUCE standalone plug-in window around one
// processor, with this product's name, version and settings file.
//
// The settings file is read at start through app/files/SettingsRecovery: a
// file that cannot be used is kept aside, the last good copy takes its
// place, and the user is told once, in a message box over the window.
//
// Quitting always goes through the same path, whatever asked for it (the
// window's close button, the system's quit request, or SIGTERM / SIGINT from
// a desktop logout or Ctrl+C): the processor state is written to the settings
// file, then shutdown() destroys the window (which stores its position) and
// the plug-in holder (which stores the audio setup) and flushes the file.
class OmbrevaneApplication : public juce::JUCEApplication
{
public:
    OmbrevaneApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    static void keepWindowOnItsDisplay (juce::Component& window);

    std::unique_ptr<QuitSignalWatcher> quitSignalWatcher;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<OmbrevaneWindow> mainWindow;
};
