#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Test signals and block-by-block processing, as a host feeds a plug-in.
namespace HostAudio
{
// White noise in [-amplitude, amplitude], the same for a given seed.
juce::AudioBuffer<float> noise (int channels, int frames, float amplitude = 0.5f, std::int64_t seed = 1);

// Runs `audio` through the plug-in in place, in blocks of `blockSize` frames
// (the last one may be shorter), as the offline renderer does.
void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize);

// How many samples of the buffer are NaN or infinite.
int countNonFinite (const juce::AudioBuffer<float>& audio);

// A note of `hz` with its second and third harmonics at half their order's
// level, `amplitude` at its peak, on both channels; with `fadeFrames` it
// fades in and out over that many frames.
juce::AudioBuffer<float> harmonicNote (double hz, double sampleRate, int frames, float amplitude, int fadeFrames = 0);

// The largest |y[n] - y[n - 1]| of any channel over frames [from, to).
float largestStep (const juce::AudioBuffer<float>& audio, int from, int to);

// The largest |sample| of the buffer (finite samples only).
float peak (const juce::AudioBuffer<float>& audio);

// The first frame at which the two buffers differ in any bit, or -1 when
// they are identical in size and content.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace HostAudio
