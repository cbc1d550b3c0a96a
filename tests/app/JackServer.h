#pragma once

#include "../support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

// A private JACK server on the dummy backend (48 kHz, 512-frame periods, two
// capture and two playback ports), under a name of its own so it never meets
// another server on the machine. Clients reach it with JACK_DEFAULT_SERVER
// set to serverName().
class JackServer
{
public:
    static constexpr int sampleRate = 48000;
    static constexpr int periodFrames = 512;

    // Starts jackd and waits until a client can connect; throws on failure.
    explicit JackServer (const std::filesystem::path& logFolder);
    ~JackServer();

    const std::string& serverName() const { return name; }
    const std::string& logFile() const { return process->logFile(); }

private:
    std::string name;
    std::unique_ptr<ChildProcess> process;
};
