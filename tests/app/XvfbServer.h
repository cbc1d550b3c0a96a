#pragma once

#include "../support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

// A private virtual X display (Xvfb, 2560 x 2048, 24 bit: room for the
// panel at 200 %). Xvfb picks a free
// display number itself and reports it, so parallel runs never collide.
class XvfbServer
{
public:
    static constexpr int screenWidth = 2560;
    static constexpr int screenHeight = 2048;

    // Starts Xvfb and waits until it accepts connections; throws on failure.
    explicit XvfbServer (const std::filesystem::path& logFolder);
    ~XvfbServer();

    const std::string& displayName() const { return display; }
    const std::string& logFile() const { return process->logFile(); }

private:
    std::unique_ptr<ChildProcess> process;
    std::string display;
};
