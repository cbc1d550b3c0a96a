// Bypass with trails, and the crossfades into and out of it. The host's input
// reaches the output through the dry share of the crossfade (unity once
// bypassed) and the effect through the effect share (silence once bypassed),
// so the tape and the tank run on and ring out what they hold, and what was
// playing fades out of the record head rather than being cut.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

Engine::Peaks Engine::processChunkWithTrails (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                              int numChannels, Batching batching) noexcept
{
    const float* effectShare = effectGains.getWritePointer (0);
    bypass.nextEffectGains (effectGains.getWritePointer (0), numSamples);

    float inputPeak = 0.0f;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* host = buffer.getWritePointer (ch, startSample);
        float* dry = dryInput.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            dry[i] = TapeStage::sanitiseInput (host[i]);
            inputPeak = std::max (inputPeak, std::abs (dry[i]));
            host[i] = dry[i] * effectShare[i];
        }
    }

    Peaks peaks;
    processChunk (buffer, startSample, numSamples, numChannels, batching);
    peaks.input = inputPeak;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* host = buffer.getWritePointer (ch, startSample);
        const float* dry = dryInput.getReadPointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            host[i] += dry[i] * (1.0f - effectShare[i]);
            peaks.output = std::max (peaks.output, std::abs (host[i]));
        }
    }

    return peaks;
}
