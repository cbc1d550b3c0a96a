#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) into a
// quit request handled on the message thread, so the application stores its
// state and settings as at any other quit. The signal handler only sets a
// lock-free flag; a 50 ms timer on the message thread picks it up. The
// handlers that were installed before (JUCE's own Ctrl+C handler) come back
// when the watcher is destroyed.
class QuitSignalWatcher : private juce::Timer
{
public:
    explicit QuitSignalWatcher (std::function<void()> onQuitRequested);
    ~QuitSignalWatcher() override;

    QuitSignalWatcher (const QuitSignalWatcher&) = delete;
    QuitSignalWatcher& operator= (const QuitSignalWatcher&) = delete;

private:
    void timerCallback() override;

    std::function<void()> onQuitRequested;
    struct sigaction previousTermAction {};
    struct sigaction previousIntAction {};
};
