#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, with its output going to a log file. The
// child runs in its own process group and is killed if the test process
// dies; destroying the object kills whatever is still running of it, so a
// failing test leaves no server or application behind.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments;        // arguments[0] is the program (searched in PATH)
        std::vector<std::string> environment;      // "NAME=value" entries; the whole environment
        std::string logFile;                       // receives stdout and stderr
        int inheritedDescriptor = -1;              // a parent descriptor the child gets as ...
        int inheritedDescriptorNumber = -1;        // ... this descriptor number
    };

    explicit ChildProcess (const Options& options);
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool isRunning();
    void sendSignal (int signalNumber);
    pid_t processId() const { return pid; }

    // Waits for the child to end; the raw wait status, or nothing on timeout.
    std::optional<int> waitForExit (std::chrono::milliseconds timeout);

    // Sends `signalNumber`, waits up to `grace`, then kills the group.
    void stop (int signalNumber, std::chrono::milliseconds grace);

    const std::string& logFile() const { return log; }

private:
    void killGroupAndReap();

    pid_t pid = -1;
    std::optional<int> exitStatus;
    std::string log;
};

// The environment of the test process as "NAME=value" entries, without the
// named variables.
std::vector<std::string> environmentWithout (const std::vector<std::string>& names);

// The full path of `program` found in PATH, or empty.
std::string findProgram (const std::string& program);
