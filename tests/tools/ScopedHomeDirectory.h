#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh temporary folder while alive, so patch-folder code
// run by a test never touches the real user's files.
class ScopedHomeDirectory
{
public:
    ScopedHomeDirectory()
        : folder (juce::File::createTempFile ("ombrevane-home"))
    {
        folder.createDirectory();

        if (const char* home = std::getenv ("HOME"))
            previous = home;

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHomeDirectory()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    juce::File folder;
    juce::String previous;
};
