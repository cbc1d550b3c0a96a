/*
 * Draws a 40-column bar on stderr using carriage returns, redraws it only when the whole
 * percentage changes, and ends the line in the destructor once anything has been drawn.
 */
#include "tools/render/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

ProgressBar::ProgressBar (bool shouldDraw, int64_t totalFrames)
    : enabled (shouldDraw), total (totalFrames > 0 ? totalFrames : 1)
{
}

ProgressBar::~ProgressBar()
{
    if (enabled && shownPercent >= 0)
        std::fputc ('\n', stderr);
}

bool ProgressBar::stderrIsTerminal()
{
    return isatty (fileno (stderr)) != 0;
}

void ProgressBar::update (int64_t framesDone)
{
    if (! enabled)
        return;

    // The percentage is floored: 511 of 1024 frames gives 49. Anything past the total is drawn as
    // 100.
    const int percent = (int) (framesDone * 100 / total);

    if (percent != shownPercent)
        draw (percent > 100 ? 100 : percent);
}

void ProgressBar::draw (int percent)
{
    constexpr int width = 40;
    char bar[width + 1];
    // At 49%, 49 * 40 / 100 = 19 cells are filled.
    const int filled = percent * width / 100;

    for (int i = 0; i < width; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[width] = '\0';

    std::fprintf (stderr, "\rrendering [%s] %3d%%", bar, percent);
    std::fflush (stderr);
    shownPercent = percent;
}
