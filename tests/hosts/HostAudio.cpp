/*
 * Test signals and measurements for the host tests. It makes seeded noise and a three-harmonic
 * note to feed in, and processes a buffer in place block by block, as a host does. It measures a
 * buffer's largest step, its peak and its non-finite samples, and finds the first bit-level
 * difference between two buffers. No function keeps state, and noise repeats exactly for the same
 * seed and shape.
 */
#include "HostAudio.h"

#include <cmath>
#include <cstring>

namespace HostAudio
{
juce::AudioBuffer<float> noise (int channels, int frames, float amplitude, std::int64_t seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> audio (channels, frames);

    // One generator fills the channels in turn, so the second channel continues the first's
    // sequence.
    for (int channel = 0; channel < channels; ++channel)
        for (int frame = 0; frame < frames; ++frame)
            audio.setSample (channel, frame, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return audio;
}

void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;

    // 2048 frames in 512-frame blocks give four full blocks; 4800 frames give nine full blocks and
    // one of 192.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int frames = juce::jmin (blockSize, audio.getNumSamples() - start);
        // The block refers to the frames of audio without copying, so processing writes straight
        // into audio.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, frames);
        plugin.processBlock (block, midi);
        // Cleared so any events the plug-in left in the buffer are not fed into the next block.
        midi.clear();
    }
}

juce::AudioBuffer<float> harmonicNote (double hz, double sampleRate, int frames, float amplitude, int fadeFrames)
{
    juce::AudioBuffer<float> note (2, frames);

    for (int frame = 0; frame < frames; ++frame)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * hz * frame / sampleRate;
        // The fade is the distance to the nearer end over fadeFrames, capped at 1: with 1000
        // frames and a fade of 100, frames 50 and 950 both get 0.5.
        const float fade = fadeFrames > 0 ? juce::jmin (1.0f, (float) juce::jmin (frame, frames - frame) / (float) fadeFrames) : 1.0f;
        const float value = fade * amplitude * (float) ((std::sin (phase) + std::sin (2.0 * phase) / 2.0 + std::sin (3.0 * phase) / 3.0) / 1.5);

        for (int channel = 0; channel < 2; ++channel)
            note.setSample (channel, frame, value);
    }

    return note;
}

float largestStep (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float largest = 0.0f;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int frame = juce::jmax (1, from); frame < juce::jmin (to, audio.getNumSamples()); ++frame)
            largest = juce::jmax (largest, std::abs (audio.getSample (channel, frame) - audio.getSample (channel, frame - 1)));

    return largest;
}

int countNonFinite (const juce::AudioBuffer<float>& audio)
{
    int count = 0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int frame = 0; frame < audio.getNumSamples(); ++frame)
            if (! std::isfinite (audio.getSample (channel, frame)))
                ++count;

    return count;
}

float peak (const juce::AudioBuffer<float>& audio)
{
    float largest = 0.0f;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int frame = 0; frame < audio.getNumSamples(); ++frame)
            if (const float sample = std::abs (audio.getSample (channel, frame)); std::isfinite (sample))
                largest = juce::jmax (largest, sample);

    return largest;
}

int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape count as differing at frame 0.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 0;

    // Frames form the outer loop, so the earliest differing frame across all channels is returned.
    for (int frame = 0; frame < a.getNumSamples(); ++frame)
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (std::memcmp (a.getReadPointer (channel, frame), b.getReadPointer (channel, frame), sizeof (float)) != 0)
                return frame;

    return -1;
}
} // namespace HostAudio
