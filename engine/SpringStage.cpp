#include "engine/LoopwrightAudioProcessor.h"

// Placeholder spring stage: passes the tape output through and measures its peak.
float LoopwrightAudioProcessor::processSpringStage (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                                    int numChannels, const EngineParameters&) noexcept
{
    float peak = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            peak = juce::jmax (peak, std::abs (buffer.getSample (channel, startSample + i)));

    return peak;
}
