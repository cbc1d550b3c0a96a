// A stop signal ends the renderer wherever it is, removing its temporary
// output: here while a FIFO without a writer holds its open() (as a stuck
// network or FUSE file system can hold any open or read), where no render
// loop could look at a flag.

#include "tools/render/StopSignals.h"
#include "tests/support/Polling.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The child's state letter from /proc: 'S' while it sleeps in a system call.
char processState (pid_t pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string text ((std::istreambuf_iterator<char> (stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind (')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
}

// Runs in the forked child: only calls that are safe after fork.
[[noreturn]] void blockOnTheFifo (const char* temporary, const char* fifo)
{
    const int devNull = ::open ("/dev/null", O_WRONLY);
    ::dup2 (devNull, STDERR_FILENO);

    StopSignals::install();
    ::close (::open (temporary, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ::open (fifo, O_RDONLY);   // blocks: the FIFO has no writer
    ::_exit (0);
}
} // namespace

TEST (StopSignalsTest, ASignalEndsTheProgramWhileAFifoHoldsItsOpenAndRemovesTheTemporaryOutput)
{
    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (signalNumber);
        const TemporaryFolder folder ("ombrevane-stop-signals");
        const auto fifo = (folder.path() / "input.wav").string();
        const auto temporary = (folder.path() / ".output.wav.tmp").string();
        ASSERT_EQ (mkfifo (fifo.c_str(), 0600), 0);

        // Set before the fork, so the child has it without allocating.
        StopSignals::removeOnStop (juce::File (temporary));
        const pid_t child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
            blockOnTheFifo (temporary.c_str(), fifo.c_str());

        StopSignals::removeNothingOnStop();
        const bool blocked = waitUntil ([&] { return access (temporary.c_str(), F_OK) == 0 && processState (child) == 'S'; },
                                        std::chrono::seconds (10));
        kill (child, signalNumber);

        int status = 0;
        const bool ended = waitUntil ([&] { return waitpid (child, &status, WNOHANG) == child; }, std::chrono::seconds (10));

        if (! ended)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
        }

        EXPECT_TRUE (blocked) << "the child never blocked in open()";
        ASSERT_TRUE (ended) << "the signal did not end the program";
        ASSERT_TRUE (WIFEXITED (status)) << "ended by the signal itself, without cleaning up";
        EXPECT_EQ (WEXITSTATUS (status), 128 + signalNumber);
        EXPECT_NE (access (temporary.c_str(), F_OK), 0) << "the temporary output was left behind";
    }
}
