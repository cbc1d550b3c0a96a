#include "tools/render/StopSignals.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
// The file a stop removes. The path is written only while `hasFileToRemove`
// is 0, so the handler never reads one half written.
char fileToRemove[PATH_MAX + 1] {};
volatile std::sig_atomic_t hasFileToRemove = 0;

void stop (int signalNumber)
{
    if (hasFileToRemove != 0)
        ::unlink (fileToRemove);

    static const char message[] = "ombrevane-render: stopped by a signal; nothing written\n";
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
    ::_exit (128 + signalNumber);
}
} // namespace

namespace StopSignals
{
void install()
{
    struct sigaction action {};
    action.sa_handler = stop;
    sigemptyset (&action.sa_mask);
    sigaddset (&action.sa_mask, SIGINT);
    sigaddset (&action.sa_mask, SIGTERM);

    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

void removeOnStop (const juce::File& file)
{
    removeNothingOnStop();

    const auto path = file.getFullPathName();

    // A longer path could not have been created.
    if (path.getNumBytesAsUTF8() > PATH_MAX)
        return;

    std::strcpy (fileToRemove, path.toRawUTF8());
    std::atomic_signal_fence (std::memory_order_seq_cst);
    hasFileToRemove = 1;
}

void removeNothingOnStop()
{
    hasFileToRemove = 0;
    std::atomic_signal_fence (std::memory_order_seq_cst);
}
}
