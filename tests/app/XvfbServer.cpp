/*
 * Starts a private Xvfb and learns the display it picked: the constructor gives Xvfb the write end
 * of a pipe as descriptor 3, asks it through -displayfd to report its display number there, and
 * reads that line before a deadline. An empty reading, from a timeout or an early exit, becomes an
 * exception naming the log file. The destructor stops Xvfb with SIGTERM.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace
{
constexpr auto startTimeout = std::chrono::seconds (20);

// Xvfb writes the display number it chose, then a newline, to this descriptor.
constexpr int displayNumberDescriptor = 3;

std::string readLineWithTimeout (int descriptor, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    while (line.empty() || line.back() != '\n')
    {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0)
            return {};

        pollfd request { descriptor, POLLIN, 0 };
        // A poll that times out or is interrupted loops back to the deadline check above, which
        // ends the wait.
        if (poll (&request, 1, (int) remaining.count()) <= 0)
            continue;

        char c = 0;
        if (read (descriptor, &c, 1) != 1)
            return {};   // Xvfb ended without reporting a display

        line += c;
    }
    // Drops the newline: "1\n" gives "1", and the display ":1".
    line.pop_back();
    return line;
}
} // namespace

XvfbServer::XvfbServer (const std::filesystem::path& logFolder)
{
    int pipeEnds[2];
    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error ("cannot create a pipe for Xvfb");

    ChildProcess::Options options;
    options.arguments = { "Xvfb", "-displayfd", std::to_string (displayNumberDescriptor),
                          "-screen", "0", std::to_string (screenWidth) + "x" + std::to_string (screenHeight) + "x24",
                          "-nolisten", "tcp", "-noreset" };
    options.environment = environmentWithout ({ "DISPLAY" });
    options.logFile = (logFolder / "xvfb.log").string();
    options.inheritedDescriptor = pipeEnds[1];
    options.inheritedDescriptorNumber = displayNumberDescriptor;

    try
    {
        process = std::make_unique<ChildProcess> (options);
    }
    catch (...)
    {
        close (pipeEnds[0]);
        close (pipeEnds[1]);
        throw;
    }

    // Closes the parent's write end so that read sees end of file once Xvfb exits; otherwise an
    // early exit would cost the full timeout.
    close (pipeEnds[1]);
    const auto number = readLineWithTimeout (pipeEnds[0], startTimeout);
    close (pipeEnds[0]);

    if (number.empty())
        throw std::runtime_error ("Xvfb did not report a display within 20 s (see " + options.logFile + ")");

    display = ":" + number;
}

XvfbServer::~XvfbServer()
{
    process->stop (SIGTERM, std::chrono::seconds (5));
}
