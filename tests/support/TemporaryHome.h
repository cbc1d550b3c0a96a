#pragma once

#include "TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points $HOME at a fresh empty folder for the lifetime of the object and
// restores the previous value afterwards, so code that reads the user's home
// folder (juce::File::userHomeDirectory follows $HOME) never touches the
// real one. $XDG_CONFIG_HOME is unset meanwhile, so the user's configuration
// folder is the one in the temporary home (~/.config). The folder and everything in it is deleted at the end.
class TemporaryHome
{
public:
    TemporaryHome()
        : unique ("ombrevane-home"), folder (unique.path().string())
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            previousConfigHome = previous;

        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        if (previousHome.has_value())
            setenv ("HOME", previousHome->c_str(), 1);
        else
            unsetenv ("HOME");

        if (previousConfigHome.has_value())
            setenv ("XDG_CONFIG_HOME", previousConfigHome->c_str(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& path() const noexcept { return folder; }

private:
    // Its own folder for each object, so test programs running side by side
    // never share a home.
    TemporaryFolder unique;
    juce::File folder;
    std::optional<std::string> previousHome;
    std::optional<std::string> previousConfigHome;
};
