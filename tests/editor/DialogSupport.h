#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// JUCE's own step of its message loop (one batch of waiting messages); the
// loop functions that wrap it are not built without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Delivers every message waiting for the message thread, and those they post
// in turn: button clicks, the end of a modal dialog and its callback.
inline void dispatchPendingMessages()
{
    for (int batch = 0; batch < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++batch)
    {
    }
}

// A dialog window lays itself out within the screen it is on. The editor
// tests run without any display, so JUCE knows no screen; while this object
// lives it knows one of 1920 x 1080 (nothing is ever shown on it).
class ScreenForDialogs
{
public:
    ScreenForDialogs()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (! displays.displays.isEmpty())
            return;

        juce::Displays::Display screen {};
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays.displays.add (screen);
        added = true;
    }

    ~ScreenForDialogs()
    {
        if (added)
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays.clear();
    }

    ScreenForDialogs (const ScreenForDialogs&) = delete;
    ScreenForDialogs& operator= (const ScreenForDialogs&) = delete;

private:
    bool added = false;
};
