#pragma once

#include <vector>

// Measurements on recorded audio.
namespace ToneMeasurement
{
// Amplitude of the sine component at `frequency` (Goertzel filter over the
// whole block); independent of the phase, so of any delay on the way.
double toneAmplitude (const std::vector<float>& samples, double frequency, double sampleRate);

double rms (const std::vector<float>& samples);

// Frequency of a single tone from its rising zero crossings: whole periods
// between the first and the last crossing, each crossing placed between its
// two samples. 0 when there are fewer than two crossings.
double zeroCrossingFrequency (const std::vector<float>& samples, double sampleRate);
}
