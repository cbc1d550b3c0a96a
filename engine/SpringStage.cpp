/*
 * Works out the spring tank's settings for one block from the parameters: the Excite gain and
 * filter, the pre-delay and both line lengths in samples held inside their rings, the feedback,
 * the damping and the mix.
 */
#include "engine/SpringStage.h"
#include "engine/OversampledSaturators.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace SpringStage
{
BlockSettings makeBlockSettings (const EngineParameters& p, double sampleRate,
                                 int preDelayRingLength, int springLength) noexcept
{
    BlockSettings block;
    const float sr = (float) sampleRate;

    block.exciteGain = 1.35f * p.reverbInput;
    // The filter opens with the square of the control (taken first).
    const float cutoff = 350.0f + 15650.0f * (p.reverbInput * p.reverbInput);
    // One-pole coefficient 1 - exp (-2 pi fc / fs); reverbInput 0 gives a 350 Hz cutoff, 1 gives
    // 16000 Hz.
    block.exciteCoefficient = 1.0f - std::exp (-twoPi * cutoff / sr);

    // Held at most ringLength - 1 samples behind the write position.
    block.preDelaySamples = std::clamp (juce::roundToInt (p.reverbPreDelay * 0.001f * sr), 0, preDelayRingLength - 1);

    const bool longRange = p.reverbRange >= 1;
    const float size = p.reverbSize;
    block.springFeedback = longRange ? 0.72f + 0.245f * size : 0.62f + 0.22f * size;

    const float scale = longRange ? 1.0f : 0.52f;
    const int longest = std::max (1, springLength - 1);
    // The oversampled saturators write each sample `readAhead` frames late;
    // reading that much closer keeps the lines' lengths (down to 1 sample).
    block.oversampled = p.oversampledSaturators();
    block.readAhead = block.oversampled ? OversampledSaturators::springLatency : 0;
    // Long range, size 0.5 at 48000 Hz: (0.026 + 0.0215) x 48000 = 2280 samples, less readAhead,
    // held within 1 to longest.
    block.lengthA = std::clamp (juce::roundToInt (scale * (0.026f + 0.043f * size) * sr) - block.readAhead, 1, longest);
    block.lengthB = std::clamp (juce::roundToInt (scale * (0.041f + 0.063f * size) * sr) - block.readAhead, 1, longest);

    block.dampCoefficient = 0.42f - 0.385f * p.reverbDamping;
    block.enabled = p.reverbEnabled;
    block.tankInput = block.enabled ? 1.0f : 0.0f;

    block.levelGain = juce::Decibels::decibelsToGain (p.reverbLevel);
    block.wet = block.enabled ? p.reverbMix : 0.0f;
    // dry is 1 - wet, so a disabled tank passes its input at full level.
    block.dry = 1.0f - block.wet;
    return block;
}
} // namespace SpringStage
