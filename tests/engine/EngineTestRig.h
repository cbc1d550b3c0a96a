#pragma once

#include "engine/LoopwrightAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/ProcessorTestUtils.h"

#include <utility>
#include <vector>

// A processor with its parameters set before prepareToPlay (so the delay
// starts settled), driven block by block.
class EngineTestRig
{
public:
    using Setting = std::pair<const char*, float>;

    // Everything that colours the tape switched off: no regeneration, no
    // drive, no modulation, no spring tank. An impulse then comes back once.
    static std::vector<Setting> plainTape()
    {
        return { { "feedback", 0.0f }, { "drive", 0.0f }, { "wow", 0.0f }, { "lfoEnabled", 0.0f }, { "reverbEnabled", 0.0f } };
    }

    explicit EngineTestRig (double rate = 44100.0, int block = 512)
        : sampleRate (rate), blockSize (block)
    {
    }

    EngineTestRig& set (const char* id, float value)
    {
        ProcessorTestUtils::setParameter (processor, id, value);
        return *this;
    }

    EngineTestRig& set (const std::vector<Setting>& settings)
    {
        for (const auto& [id, value] : settings)
            set (id, value);
        return *this;
    }

    EngineTestRig& prepare()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        return *this;
    }

    // Processes `buffer` in place in blocks of the announced size.
    void process (juce::AudioBuffer<float>& buffer)
    {
        ProcessorTestUtils::processInBlocks (processor, buffer, blockSize);
    }

    // Processes `frames` frames of silence and returns the output.
    juce::AudioBuffer<float> processSilence (int frames, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        buffer.clear();
        process (buffer);
        return buffer;
    }

    static juce::AudioBuffer<float> impulse (int frames, float height, int channels = 2, int at = 0)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        buffer.clear();

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, at, height);

        return buffer;
    }

    static juce::AudioBuffer<float> noise (int frames, float level, int channels = 2, int seed = 1)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        juce::Random random (seed);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);

        return buffer;
    }

    LoopwrightAudioProcessor processor;
    double sampleRate;
    int blockSize;
};
