#pragma once

#include "../support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

// A private virtual X display (Xvfb, 1280 x 1024, 24 bit). Xvfb picks a free
// display number itself and reports it, so parallel runs never collide.
class XvfbServer
{
public:
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 1024;

    // Starts Xvfb and waits until it accepts connections; throws on failure.
    explicit XvfbServer (const std::filesystem::path& logFolder);
    ~XvfbServer();

    const std::string& displayName() const { return display; }
    const std::string& logFile() const { return process->logFile(); }

private:
    std::unique_ptr<ChildProcess> process;
    std::string display;
};
