#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) into a
// quit request handled on the message thread, so the application stores its
// state and settings as at any other quit. The signal handler only sets a
// flag; a timer on the message thread picks it up.
class QuitSignalWatcher : private juce::Timer
{
public:
    explicit QuitSignalWatcher (std::function<void()> onQuitRequested);
    ~QuitSignalWatcher() override;

private:
    void timerCallback() override;

    std::function<void()> onQuitRequested;
};
