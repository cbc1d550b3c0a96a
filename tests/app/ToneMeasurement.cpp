/*
 * Measures a block of recorded samples: the amplitude at one frequency by a Goertzel recurrence,
 * the root-mean-square level, and a frequency from rising zero crossings. The functions share no
 * state, and each returns 0 for an empty block.
 */
#include "ToneMeasurement.h"

#include <cmath>

namespace ToneMeasurement
{
double toneAmplitude (const std::vector<float>& samples, double frequency, double sampleRate)
{
    if (samples.empty())
        return 0.0;

    const double coefficient = 2.0 * std::cos (2.0 * M_PI * frequency / sampleRate);
    double previous = 0.0, beforePrevious = 0.0;

    for (float sample : samples)
    {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }

    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // The last two recurrence values give the squared bin magnitude; for a sine of peak A filling
    // whole periods that is (A·N/2)², so 2·√power/N returns A. fmax keeps rounding from taking the
    // root of a negative.
    return 2.0 * std::sqrt (std::fmax (power, 0.0)) / (double) samples.size();
}

double rms (const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0;

    double sum = 0.0;
    for (float sample : samples)
        sum += (double) sample * sample;

    return std::sqrt (sum / (double) samples.size());
}

double zeroCrossingFrequency (const std::vector<float>& samples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < samples.size(); ++i)
    {
        const double before = samples[i - 1], after = samples[i];

        if (before < 0.0 && after >= 0.0)
        {
            // Places the crossing linearly between the two samples: before −0.2 and after 0.6 put
            // it 0.25 past sample i−1.
            const double at = (double) (i - 1) + before / (before - after);
            first = crossings == 0 ? at : first;
            last = at;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (double) (crossings - 1) * sampleRate / (last - first);
}
}
