#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points $HOME at a fresh empty folder for the lifetime of the object and
// restores the previous value afterwards, so code that reads the user's home
// folder (juce::File::userHomeDirectory follows $HOME) never touches the
// real one. The folder and everything in it is deleted at the end.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("ombrevane-home-", "", false))
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previousHome.has_value())
            setenv ("HOME", previousHome->c_str(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& path() const noexcept { return folder; }

private:
    juce::File folder;
    std::optional<std::string> previousHome;
};
