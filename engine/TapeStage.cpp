#include "engine/LoopwrightAudioProcessor.h"

// Placeholder tape stage: passes the input through and measures its peak.
float LoopwrightAudioProcessor::processTapeStage (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                                  int numChannels, const EngineParameters&) noexcept
{
    float peak = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            peak = juce::jmax (peak, std::abs (buffer.getSample (channel, startSample + i)));

    return peak;
}
