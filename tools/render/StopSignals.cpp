#include "tools/render/StopSignals.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t stopSignal = 0;

void noteStopSignal (int signalNumber)
{
    stopSignal = signalNumber;
}
} // namespace

namespace StopSignals
{
void install()
{
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    action.sa_flags = static_cast<int> (SA_RESTART | SA_RESETHAND);
    sigemptyset (&action.sa_mask);

    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

int received() noexcept
{
    return (int) stopSignal;
}

int exitStatusFor (int signalNumber) noexcept
{
    return 128 + signalNumber;
}
}
