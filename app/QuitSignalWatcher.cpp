#include "app/QuitSignalWatcher.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<bool> quitSignalReceived { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

extern "C" void handleQuitSignal (int)
{
    quitSignalReceived.store (true);
}

void installHandler (int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = handleQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (signalNumber, &action, nullptr);
}

void restoreDefault (int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);
    sigaction (signalNumber, &action, nullptr);
}
} // namespace

QuitSignalWatcher::QuitSignalWatcher (std::function<void()> callback)
    : onQuitRequested (std::move (callback))
{
    quitSignalReceived.store (false);
    installHandler (SIGTERM);
    installHandler (SIGINT);
    startTimer (50);
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    stopTimer();
    restoreDefault (SIGTERM);
    restoreDefault (SIGINT);
}

void QuitSignalWatcher::timerCallback()
{
    if (quitSignalReceived.exchange (false) && onQuitRequested)
        onQuitRequested();
}
