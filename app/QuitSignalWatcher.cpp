/*
 * Installs SIGTERM and SIGINT handlers that only set an atomic flag, and polls that flag with a 50
 * ms message-thread timer so the quit callback runs on the message thread. The constructor clears
 * any stale flag and keeps the replaced handlers, and the destructor stops the timer before
 * restoring them.
 */
#include "app/QuitSignalWatcher.h"

#include <atomic>

namespace
{
std::atomic<bool> quitSignalReceived { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

extern "C" void handleQuitSignal (int)
{
    quitSignalReceived.store (true);
}

struct sigaction installQuitHandler (int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = handleQuitSignal;
    sigemptyset (&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;

    struct sigaction previous {};
    sigaction (signalNumber, &action, &previous);
    return previous;
}
} // namespace

QuitSignalWatcher::QuitSignalWatcher (std::function<void()> callback)
    : onQuitRequested (std::move (callback))
{
    quitSignalReceived.store (false);
    previousTermAction = installQuitHandler (SIGTERM);
    previousIntAction = installQuitHandler (SIGINT);
    startTimer (50);
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    stopTimer();
    sigaction (SIGTERM, &previousTermAction, nullptr);
    sigaction (SIGINT, &previousIntAction, nullptr);
}

void QuitSignalWatcher::timerCallback()
{
    if (quitSignalReceived.exchange (false) && onQuitRequested)
        onQuitRequested();
}
