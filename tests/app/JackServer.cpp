#include "JackServer.h"

#include "../support/Polling.h"

#include <jack/jack.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace
{
constexpr auto startTimeout = std::chrono::seconds (20);

// A client that waits for its process callback longer than this is thrown out
// by the server; a busy machine running the dummy backend without realtime
// scheduling needs far more than the default half second.
constexpr int clientTimeoutMilliseconds = 20000;

std::string uniqueServerName()
{
    static std::atomic<int> counter { 0 };
    return "ombrevane-e2e-" + std::to_string (getpid()) + "-" + std::to_string (counter++);
}

bool serverAcceptsClients (const std::string& serverName)
{
    jack_status_t status {};
    auto options = (jack_options_t) (JackNoStartServer | JackServerName);

    if (auto* client = jack_client_open ("ombrevane-e2e-ping", options, &status, serverName.c_str()))
    {
        jack_client_close (client);
        return true;
    }
    return false;
}

void silenceJackErrors (const char*) {}
} // namespace

JackServer::JackServer (const std::filesystem::path& logFolder)
    : name (uniqueServerName())
{
    // The readiness probe below fails until the server is up; keep those
    // expected failures out of the test output.
    jack_set_error_function (silenceJackErrors);

    ChildProcess::Options options;
    options.arguments = { "jackd", "--name", name, "--no-realtime",
                          "--timeout", std::to_string (clientTimeoutMilliseconds),
                          "-d", "dummy", "-r", std::to_string (sampleRate), "-p", std::to_string (periodFrames),
                          "-C", "2", "-P", "2" };
    options.environment = environmentWithout ({ "JACK_DEFAULT_SERVER" });
    options.environment.push_back ("JACK_NO_AUDIO_RESERVATION=1");
    options.logFile = (logFolder / "jackd.log").string();

    process = std::make_unique<ChildProcess> (options);

    const bool ready = waitUntil ([this] { return ! process->isRunning() || serverAcceptsClients (name); },
                                  startTimeout, std::chrono::milliseconds (100));

    if (! ready || ! process->isRunning())
        throw std::runtime_error ("jackd did not start within 20 s (see " + options.logFile + ")");
}

JackServer::~JackServer()
{
    // SIGTERM lets jackd remove its shared-memory files.
    process->stop (SIGTERM, std::chrono::seconds (10));
}
