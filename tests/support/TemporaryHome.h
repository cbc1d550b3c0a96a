#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

// Points $HOME at a fresh empty folder for the lifetime of the object and
// restores the previous value afterwards, so code that reads the user's home
// folder (juce::File::userHomeDirectory follows $HOME) never touches the
// real one. The folder and everything in it is deleted at the end.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (makeUniqueFolder())
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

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
    // mkdtemp creates the folder under a name no other process holds, so
    // test programs running side by side never share a home.
    static juce::File makeUniqueFolder()
    {
        auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ombrevane-home-XXXXXX").getFullPathName()).toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary home folder");

        return juce::File (pattern);
    }

    juce::File folder;
    std::optional<std::string> previousHome;
};
