/*
 * Turns the engine parameters and live deck values into one block's tape settings, converting
 * seconds, rates and depths into samples and per-sample increments, most of them scaled by the
 * speed ratio. reelLfoShape gives the reel LFO's sign and gain, and delayTargetSamples and
 * readAhead place the playback head; makeBlockSettings combines them.
 */
#include "engine/TapeStage.h"
#include "engine/OversampledSaturators.h"

#include <algorithm>

namespace TapeStage
{
ReelLfoShape reelLfoShape (int lfoTarget, bool invert) noexcept
{
    switch (lfoTarget)
    {
        case 0:  return { invert ? 1.0f : -1.0f, 1.0f };   // left reel
        case 2:  return { invert ? -1.0f : 1.0f, 1.0f };   // right reel
        // Every target other than 0 and 2 lands here, and inverting doubles the gain instead of
        // flipping the sign.
        default: return { 1.0f, invert ? 2.0f : 1.0f };    // both reels, in opposite directions when inverted
    }
}

double delayTargetSamples (float delaySeconds, float speedRatio, float sampleRate, double maxDelay) noexcept
{
    // At 48000 Hz a 0.5 s delay is 24000 samples at ratio 1 and 48000 at ratio 0.5, since slower
    // tape lengthens it.
    const double samples = (double) delaySeconds / (double) speedRatio * (double) sampleRate;
    return samples < 1.0 ? 1.0 : std::min (maxDelay, samples);
}

double readAhead (bool oversampled) noexcept
{
    return oversampled ? (double) OversampledSaturators::recordLatency : 0.0;
}

BlockSettings makeBlockSettings (const EngineParameters& p, const LiveDeckValues& deck, double sampleRate,
                                 int delayBufferLength) noexcept
{
    BlockSettings block;
    const float sr = (float) sampleRate;
    block.sampleRate = sr;

    // With the brake fully on, 8% of the speed remains; at 15 ips with the brake off the ratio is
    // 2.
    block.speedRatio = (1.0f - 0.92f * deck.tapeBrakeAmount) * (p.tapeSpeed / 7.5f);
    block.maxDelay = (double) (delayBufferLength - 3);
    block.oversampled = p.oversampledSaturators();
    block.hqShare = block.oversampled ? 1.0f : 0.0f;
    block.delayTarget = delayTargetSamples (p.tapeDelay(), block.speedRatio, sr, block.maxDelay) - readAhead (block.oversampled);

    const auto lfo = reelLfoShape (p.lfoTarget, p.lfoInvert);

    const float cutoff = std::clamp (p.tone * std::sqrt (block.speedRatio), 20.0f, 0.45f * sr);
    block.toneCoefficient = 1.0f - std::exp (-twoPi * cutoff / sr);
    block.dcCoefficient = std::exp (-twoPi * dcBlockerHz / sr);

    block.preGain = 1.0f + 5.0f * p.drive;
    // Dividing by tanh of the pre-gain makes a full-scale input saturate to 1; with no drive this
    // is 1 / tanh (1), about 1.31.
    block.saturationNorm = 1.0f / std::tanh (block.preGain);

    block.wowDepth = p.wow / block.speedRatio * 0.001f * sr;
    block.wowIncrement = p.rate * block.speedRatio / sr;

    block.lfoIncrement = 0.22f * block.speedRatio / sr;
    block.lfoDepth = lfo.sign * ((p.lfoEnabled ? p.flutter : 0.0f) * lfo.gain / block.speedRatio * 0.035f * sr);

    // Hold shuts the input out and keeps the loop circulating just under unity gain.
    block.feedbackGain = p.hold ? 0.9995f : p.feedback;
    block.inputGain = p.hold ? 0.0f : 1.0f;

    block.wet = p.mix;
    block.dry = 1.0f - p.mix;
    block.pluckTarget = deck.tapePluckTarget;
    return block;
}
} // namespace TapeStage
