#pragma once

#include <cstdint>

// A one-line progress bar on stderr, redrawn only when the shown percentage
// changes. It draws nothing unless enabled (stderr is a terminal and the
// user did not ask for quiet).
class ProgressBar
{
public:
    ProgressBar (bool enabled, int64_t totalFrames);
    ~ProgressBar();

    void update (int64_t framesDone);

    // True when stderr is an interactive terminal.
    static bool stderrIsTerminal();

private:
    void draw (int percent);

    bool enabled;
    int64_t total;
    int shownPercent = -1;
};
