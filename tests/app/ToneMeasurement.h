#pragma once

#include <vector>

// Measurements on recorded audio.
namespace ToneMeasurement
{
// Amplitude of the sine component at `frequency` (Goertzel filter over the
// whole block); independent of the phase, so of any delay on the way.
double toneAmplitude (const std::vector<float>& samples, double frequency, double sampleRate);

double rms (const std::vector<float>& samples);
}
