/*
 * Turns tap times into a tempo averaged over up to five taps. A tap continues the count only when
 * it is later than the last one and no more than 3000 ms after it.
 */
#include "app/files/TapTempo.h"

#include "parameters/TapeSync.h"

#include <cmath>

std::optional<double> TapTempo::tap (double milliseconds)
{
    const bool continuesTheCount = count > 0 && milliseconds > times[(size_t) count - 1]
                                && milliseconds - times[(size_t) count - 1] <= longestBeatMilliseconds;

    if (! continuesTheCount)
        count = 0;

    // When full, the oldest tap is shifted out, so the average covers the last five.
    if (count == tapsKept)
    {
        for (int i = 1; i < tapsKept; ++i)
            times[(size_t) i - 1] = times[(size_t) i];

        --count;
    }

    times[(size_t) count++] = milliseconds;

    if (count < 2)
        return std::nullopt;

    const double beat = (times[(size_t) count - 1] - times[0]) / (double) (count - 1);
    // Taps at 0, 500 and 1000 ms give a 500 ms beat, 600000 / 500 = 1200 tenths, 120.0 BPM.
    const double tempo = std::round (600000.0 / beat) / 10.0;
    return TapeSync::isTypedTempoInRange (tempo) ? std::optional<double> (tempo) : std::nullopt;
}
