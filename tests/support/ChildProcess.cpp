/*
 * Starts a test program by PATH lookup, fork and execve, with an explicit argument list and
 * environment, and sends its output to a log file. The constructor prepares everything that
 * allocates before forking, so the child only runs execChild. The parent then polls with waitpid
 * through isRunning, which caches the wait status; waitForExit, stop and the destructor all build
 * on it. Once a status is cached, the pid is never signalled or waited on again.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace
{
// Takes the strings by non-const reference because execve wants char*. The pointers stay valid
// only while `strings` is unchanged, and the array ends with the null entry execve needs.
std::vector<char*> toPointerArray (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back (s.data());
    pointers.push_back (nullptr);
    return pointers;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void execChild (const char* program, char* const* argv, char* const* envp,
                             int logDescriptor, int inheritedDescriptor, int inheritedNumber, pid_t parent)
{
    setpgid (0, 0);
    prctl (PR_SET_PDEATHSIG, SIGKILL);

    // The death signal is set only after the fork, so the parent may already have died; comparing
    // getppid with the pid recorded before the fork catches that window.
    if (getppid() != parent)
        _exit (127);

    const int devNull = open ("/dev/null", O_RDONLY);
    if (devNull >= 0)
        dup2 (devNull, STDIN_FILENO);

    // The log descriptor carries O_CLOEXEC, but the copies dup2 makes on 1 and 2 do not, so only
    // those survive exec.
    dup2 (logDescriptor, STDOUT_FILENO);
    dup2 (logDescriptor, STDERR_FILENO);

    if (inheritedDescriptor >= 0)
    {
        // dup2 onto its own number does nothing and would leave close-on-exec set, so that case
        // clears the flag directly.
        if (inheritedDescriptor == inheritedNumber)
            fcntl (inheritedDescriptor, F_SETFD, 0);
        else
            dup2 (inheritedDescriptor, inheritedNumber);
    }

    execve (program, argv, envp);
    _exit (127);
}
} // namespace

std::string findProgram (const std::string& program)
{
    // A name with a slash is taken as a path and only checked for execute permission.
    if (program.find ('/') != std::string::npos)
        return access (program.c_str(), X_OK) == 0 ? program : std::string();

    const char* path = std::getenv ("PATH");
    std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";

    size_t start = 0;
    // Empty entries, including one after a trailing colon, mean the current folder. With "/bin:"
    // the loop tries /bin first; then start = 5 = size, which gives an empty entry and ./program,
    // and the loop stops.
    while (start <= directories.size())
    {
        const auto end = directories.find (':', start);
        const auto directory = directories.substr (start, end == std::string::npos ? std::string::npos : end - start);
        const auto candidate = (directory.empty() ? std::string (".") : directory) + "/" + program;

        if (access (candidate.c_str(), X_OK) == 0)
            return candidate;

        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

std::vector<std::string> environmentWithout (const std::vector<std::string>& names)
{
    std::vector<std::string> result;

    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string variable (*entry);
        // An entry without '=' uses its whole text as the name, and names must match exactly, case
        // included.
        const auto name = variable.substr (0, variable.find ('='));
        bool excluded = false;

        for (const auto& n : names)
            excluded = excluded || n == name;

        if (! excluded)
            result.push_back (variable);
    }
    return result;
}

ChildProcess::ChildProcess (const Options& options)
    : log (options.logFile)
{
    if (options.arguments.empty())
        throw std::invalid_argument ("no program given");

    const auto program = findProgram (options.arguments.front());
    if (program.empty())
        throw std::runtime_error ("program not found: " + options.arguments.front());

    // Copies are made so the pointer arrays can point into mutable strings that live past the
    // fork.
    auto arguments = options.arguments;
    auto environment = options.environment;
    auto argv = toPointerArray (arguments);
    auto envp = toPointerArray (environment);

    const int logDescriptor = open (log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logDescriptor < 0)
        throw std::runtime_error ("cannot create log file " + log);

    const pid_t parent = getpid();
    pid = fork();

    if (pid == 0)
        execChild (program.c_str(), argv.data(), envp.data(), logDescriptor,
                   options.inheritedDescriptor, options.inheritedDescriptorNumber, parent);

    // The parent closes its log descriptor before checking for fork failure, so it is released on
    // both paths.
    close (logDescriptor);

    if (pid < 0)
        throw std::runtime_error (std::string ("fork failed: ") + std::strerror (errno));

    // Also set from this side, so the group exists before anyone signals it.
    setpgid (pid, pid);
}

ChildProcess::~ChildProcess()
{
    killGroupAndReap();
}

bool ChildProcess::isRunning()
{
    if (exitStatus.has_value() || pid <= 0)
        return false;

    int status = 0;
    const pid_t result = waitpid (pid, &status, WNOHANG);

    // A result of 0 means the child is still running; -1 returns false without caching a status.
    if (result == pid)
    {
        exitStatus = status;
        return false;
    }
    return result == 0;
}

void ChildProcess::sendSignal (int signalNumber)
{
    // Only a child not yet reaped is signalled, so a reused pid is never hit.
    if (isRunning())
        kill (pid, signalNumber);
}

std::optional<int> ChildProcess::waitForExit (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    while (isRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return exitStatus;
}

void ChildProcess::stop (int signalNumber, std::chrono::milliseconds grace)
{
    sendSignal (signalNumber);

    if (! waitForExit (grace).has_value())
        killGroupAndReap();
}

void ChildProcess::killGroupAndReap()
{
    if (pid <= 0 || exitStatus.has_value())
        return;

    // The whole group, so nothing the child started survives it either.
    kill (-pid, SIGKILL);

    int status = 0;
    if (waitpid (pid, &status, 0) == pid)
        exitStatus = status;
}
