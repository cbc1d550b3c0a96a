/*
 * Renders the echo and spring-tank path one sample at a time, as a yardstick for the engine. Each
 * process call turns the parameters and deck values into one set of target gains, spreads them
 * over the block's frames in frameGains, then runs the tape stage over the whole block and the
 * spring stage after it. Both stages read frameGains, so the glide must be filled first. Delay
 * lines, filter states, phases and the pluck persist between calls, so blocks must arrive in
 * order.
 */
#pragma once

#include "engine/DelayRamp.h"
#include "engine/EngineParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// A plain, scalar rendering of the signal path used as the yardstick for the
// engine's fused, vectorised loop: whole-block tape stage, then
// whole-block spring stage, with the standard library's tanhf and sinf,
// written straight from the algorithm's description; a block that changes a
// gain or a coefficient glides to it over 20 ms.
class ReferenceEngine
{
public:
    // Sizes the buffers from the rate: 120 s of tape plus 4 guard frames, 0.25 s of pre-delay and
    // 0.14 s per spring line, plus one frame each. At 44100 Hz the tape holds 5292004 frames. The
    // ramp starts settled at the initial delay, for example 0.12 s at tape speed 7.5 is 5292
    // frames.
    ReferenceEngine (double sampleRate, const EngineParameters& initial)
        : sr ((float) sampleRate),
          tapeLength (juce::roundToInt (120.0 * sampleRate) + 4),
          preDelayLength (juce::roundToInt (0.25 * sampleRate) + 1),
          springLength (juce::roundToInt (0.14 * sampleRate) + 1)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            tape[ch].assign ((size_t) tapeLength, 0.0f);
            preDelay[ch].assign ((size_t) preDelayLength, 0.0f);
            lineA[ch].assign ((size_t) springLength, 0.0f);
            lineB[ch].assign ((size_t) springLength, 0.0f);
        }

        ramp.reset (sampleRate, 0.08);
        ramp.setCurrentAndTargetValue (7.5 * initial.delay / initial.tapeSpeed * sampleRate);
    }

    void process (juce::AudioBuffer<float>& buffer, const EngineParameters& p, const LiveDeckValues& deck)
    {
        // State arrays hold two channels, so any further channels pass through untouched.
        const int channels = std::min (2, buffer.getNumChannels());
        glideTowards (blockGains (p, deck), buffer.getNumSamples());
        tapeStage (buffer, channels, p, deck);
        springStage (buffer, channels, p);
    }

private:
    static constexpr float twoPi = 6.2831855f;

    // Every gain and coefficient a block sets, which glide in a straight
    // line over 20 ms from where they stand whenever a block changes one.
    enum Gain { wet, dry, feedbackGain, inputGain, preGain, saturationNorm, toneCoefficient, wowDepth, lfoDepth,
                exciteGain, exciteCoefficient, springFeedback, damp, tankInput, levelGain, tankWet, tankDry, numGains };
    using Gains = std::array<float, numGains>;

    Gains blockGains (const EngineParameters& p, const LiveDeckValues& deck) const
    {
        // Brake and tape speed set the playback ratio: brake 0.6 at speed 15 gives (1 - 0.552) * 2
        // = 0.896.
        const float speedRatio = (1.0f - 0.92f * deck.tapeBrakeAmount) * (p.tapeSpeed / 7.5f);
        float sign = 1.0f, gain = 1.0f;
        // Target 0 reads negative unless inverted, target 2 the reverse, and an inverted target 1
        // doubles the depth; other targets keep a sign and gain of 1.
        if (p.lfoTarget == 0) sign = p.lfoInvert ? 1.0f : -1.0f;
        if (p.lfoTarget == 2) sign = p.lfoInvert ? -1.0f : 1.0f;
        if (p.lfoTarget == 1 && p.lfoInvert) gain = 2.0f;

        // The cutoff follows the square root of the speed ratio, kept between 20 Hz and 0.45 of
        // the rate.
        float fc = p.tone * std::sqrt (speedRatio);
        fc = fc < 20.0f ? 20.0f : std::min (fc, 0.45f * sr);
        const float drive = 1.0f + 5.0f * p.drive;
        const bool longRange = p.reverbRange >= 1;

        Gains g;
        g[wet] = p.mix;
        g[dry] = 1.0f - p.mix;
        // Hold keeps the loop at 0.9995 and mutes the input, so the tape recirculates what it
        // holds.
        g[feedbackGain] = p.hold ? 0.9995f : p.feedback;
        g[inputGain] = p.hold ? 0.0f : 1.0f;
        g[preGain] = drive;
        // Scales the saturator so an input of 1 comes out at 1: drive 0.16 gives 1.8, and
        // tanh(1.8) times 1/tanh(1.8) is 1.
        g[saturationNorm] = 1.0f / std::tanh (drive);
        g[toneCoefficient] = 1.0f - std::exp (-twoPi * fc / sr);
        // Depths are in frames and grow as the tape slows: wow 3.5 at 48 kHz and ratio 1 is 168
        // frames.
        g[wowDepth] = p.wow / speedRatio * 0.001f * sr;
        g[lfoDepth] = sign * (p.lfoEnabled ? p.flutter : 0.0f) * gain / speedRatio * 0.035f * sr;
        g[exciteGain] = 1.35f * p.reverbInput;
        g[exciteCoefficient] = 1.0f - std::exp (-twoPi * (350.0f + 15650.0f * (p.reverbInput * p.reverbInput)) / sr);
        // Long range spans 0.72 to 0.965 of feedback, short range 0.62 to 0.84.
        g[springFeedback] = longRange ? 0.72f + 0.245f * p.reverbSize : 0.62f + 0.22f * p.reverbSize;
        g[damp] = 0.42f - 0.385f * p.reverbDamping;
        g[tankInput] = p.reverbEnabled ? 1.0f : 0.0f;
        g[levelGain] = juce::Decibels::decibelsToGain (p.reverbLevel);
        g[tankWet] = p.reverbEnabled ? p.reverbMix : 0.0f;
        g[tankDry] = 1.0f - g[tankWet];
        return g;
    }

    // Fills `frameGains` with each frame's gains for a block of `frames`.
    void glideTowards (const Gains& target, int frames)
    {
        // The first block starts at its targets. A later change starts from where the running
        // glide stands, so a change in mid-glide does not jump. Targets are compared exactly, so
        // any bit of difference restarts the glide.
        if (! started)
            glideFrom = glideTo = target;
        else if (target != glideTo)
        {
            glideFrom = gainsAt (glideDone);
            glideTo = target;
            glideDone = 0;
        }

        started = true;
        frameGains.resize ((size_t) frames);

        for (auto& g : frameGains)
        {
            // The count advances before it is read, so the first frame already takes one step. At
            // 48 kHz the glide lasts 960 frames.
            glideDone = std::min (glideDone + 1, glideLength);
            g = gainsAt (glideDone);
        }
    }

    Gains gainsAt (int done) const
    {
        // Past the end the targets are returned as they are, free of interpolation rounding.
        if (done >= glideLength)
            return glideTo;

        Gains g;
        const float t = (float) done / (float) glideLength;
        for (size_t i = 0; i < g.size(); ++i)
            g[i] = glideFrom[i] + (glideTo[i] - glideFrom[i]) * t;
        return g;
    }

    void tapeStage (juce::AudioBuffer<float>& buffer, int channels, const EngineParameters& p, const LiveDeckValues& deck)
    {
        const float speedRatio = (1.0f - 0.92f * deck.tapeBrakeAmount) * (p.tapeSpeed / 7.5f);
        const double maxDelay = (double) (tapeLength - 3);
        // The block's delay in frames, kept between 1 and three frames short of the tape.
        const double d = (double) p.delay / (double) speedRatio * (double) sr;
        ramp.setTargetValue (d < 1.0 ? 1.0 : std::min (maxDelay, d));

        const float dcPole = std::exp (-twoPi * 5.0f / sr);
        const float wowIncrement = p.rate * speedRatio / sr;
        const float lfoIncrement = 0.22f * speedRatio / sr;

        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            // The pluck is a damped spring pulled toward its target. Velocity is updated first and
            // position then uses it, clamped to ±1.4. The update is skipped at rest with no
            // target, so the pluck holds exactly zero.
            if (! (deck.tapePluckTarget == 0.0f && pluckPosition == 0.0f && pluckVelocity == 0.0f))
            {
                pluckVelocity += ((deck.tapePluckTarget - pluckPosition) * 43.9823f * 43.9823f - 14.074336f * pluckVelocity) / sr;
                pluckPosition = std::clamp (pluckPosition + pluckVelocity / sr, -1.4f, 1.4f);
            }

            const auto& g = frameGains[(size_t) n];
            // A pluck position of 1 moves the head by 0.018 s, which is 864 frames at 48 kHz.
            const float pluckOffset = pluckPosition * 0.018f * sr;
            const double base = ramp.getNextValue();
            // The delay sums in double so a long base delay keeps its fraction, then is clamped as
            // the target is.
            double total = (double) (std::sin (twoPi * wowPhase) * g[wowDepth]) + base
                         + (double) (std::sin (twoPi * lfoPhase) * g[lfoDepth]) + (double) pluckOffset;
            total = total < 1.0 ? 1.0 : std::min (maxDelay, total);

            double position = (double) writePosition - total;
            if (position < 0.0)
                position += (double) tapeLength;

            int i0 = (int) std::floor (position);
            const float fraction = (float) (position - std::floor (position));
            // Adding the tape length to a tiny negative position can round to exactly the length,
            // which would index past the end.
            if (i0 == tapeLength)
                i0 = 0;
            const int i1 = i0 + 1 == tapeLength ? 0 : i0 + 1;

            for (int ch = 0; ch < channels; ++ch)
            {
                auto& track = tape[ch];
                const float tapeOut = track[(size_t) i0] + (track[(size_t) i1] - track[(size_t) i0]) * fraction;
                toneState[ch] += (tapeOut - toneState[ch]) * g[toneCoefficient];
                // The DC blocker on the tone-filtered tape computes y = x - x1 + pole * y1, with
                // its pole at 5 Hz.
                dcBlocked[ch] = toneState[ch] - dcPrevious[ch] + dcPole * dcBlocked[ch];
                dcPrevious[ch] = toneState[ch];
                float in = buffer.getSample (ch, n);
                // A non-finite input is replaced by zero before it is recorded or mixed as dry.
                if (! std::isfinite (in))
                    in = 0.0f;
                // Input and feedback are recorded through the driven, normalised tanh at the write
                // head.
                track[(size_t) writePosition] = std::tanh ((in * g[inputGain] + dcBlocked[ch] * g[feedbackGain]) * g[preGain])
                                              * g[saturationNorm];
                buffer.setSample (ch, n, tapeOut * g[wet] + in * g[dry]);
            }

            writePosition = writePosition + 1 == tapeLength ? 0 : writePosition + 1;
            wowPhase += wowIncrement;
            if (wowPhase >= 1.0f) wowPhase -= 1.0f;
            lfoPhase += lfoIncrement;
            if (lfoPhase >= 1.0f) lfoPhase -= 1.0f;
        }
    }

    // Runs three whole-block passes: the excite filter into the pre-delay, the two cross-coupled
    // lines, then the dry/wet mix. The tank buffer carries each pass's output to the next.
    void springStage (juce::AudioBuffer<float>& buffer, int channels, const EngineParameters& p)
    {
        const int preDelaySamples = std::clamp (juce::roundToInt (p.reverbPreDelay * 0.001f * sr), 0, preDelayLength - 1);
        const bool longRange = p.reverbRange >= 1;
        const float scale = longRange ? 1.0f : 0.52f;
        // Long range with size 0.88 at 48 kHz gives 3064 and 4629 frames. Short range with size 0
        // at 44100 gives 596 and 940. Clamping keeps each read apart from its write.
        const int lengthA = std::clamp (juce::roundToInt (scale * (0.026f + 0.043f * p.reverbSize) * sr), 1, springLength - 1);
        const int lengthB = std::clamp (juce::roundToInt (scale * (0.041f + 0.063f * p.reverbSize) * sr), 1, springLength - 1);

        const int frames = buffer.getNumSamples();
        // Two channels and at least one frame, so an empty block still allocates.
        juce::AudioBuffer<float> tank (2, std::max (1, frames));

        for (int n = 0; n < frames; ++n)
        {
            // The read index is taken before this frame's write, so with zero pre-delay the read
            // returns the sample just written.
            int r = preDelayWrite - preDelaySamples;
            if (r < 0) r += preDelayLength;

            const auto& g = frameGains[(size_t) n];

            for (int ch = 0; ch < channels; ++ch)
            {
                exciteState[ch] += (buffer.getSample (ch, n) - exciteState[ch]) * g[exciteCoefficient];
                preDelay[ch][(size_t) preDelayWrite] = exciteState[ch] * g[exciteGain];
                tank.setSample (ch, n, preDelay[ch][(size_t) r]);
            }

            preDelayWrite = preDelayWrite + 1 == preDelayLength ? 0 : preDelayWrite + 1;
        }

        for (int n = 0; n < frames; ++n)
        {
            int rA = springWriteA - lengthA, rB = springWriteB - lengthB;
            if (rA < 0) rA += springLength;
            if (rB < 0) rB += springLength;

            const auto& g = frameGains[(size_t) n];

            for (int ch = 0; ch < channels; ++ch)
            {
                const float a = lineA[ch][(size_t) rA], b = lineB[ch][(size_t) rB];
                dampA[ch] += (a - dampA[ch]) * g[damp];
                dampB[ch] += (b - dampB[ch]) * g[damp];
                const float in = tank.getSample (ch, n) * g[tankInput];
                // Each line is fed by the other's damped output, and tanh bounds every value
                // written.
                lineA[ch][(size_t) springWriteA] = std::tanh (in + g[springFeedback] * dampB[ch]);
                lineB[ch][(size_t) springWriteB] = std::tanh (0.58f * in + 0.93f * g[springFeedback] * dampA[ch]);
                tank.setSample (ch, n, 0.72f * dampA[ch] - 0.52f * dampB[ch]);
            }

            springWriteA = springWriteA + 1 == springLength ? 0 : springWriteA + 1;
            springWriteB = springWriteB + 1 == springLength ? 0 : springWriteB + 1;
        }

        for (int ch = 0; ch < channels; ++ch)
            for (int n = 0; n < frames; ++n)
            {
                const auto& g = frameGains[(size_t) n];
                // The final mix uses the per-frame gains, with the dry part taken from the tape
                // stage's output.
                buffer.setSample (ch, n, buffer.getSample (ch, n) * g[tankDry] + tank.getSample (ch, n) * g[levelGain] * g[tankWet]);
            }
    }

    float sr;
    int tapeLength, preDelayLength, springLength;
    std::vector<float> tape[2], preDelay[2], lineA[2], lineB[2];
    float toneState[2] {}, dcPrevious[2] {}, dcBlocked[2] {}, exciteState[2] {}, dampA[2] {}, dampB[2] {};
    DelayRamp ramp;
    Gains glideFrom {}, glideTo {};
    std::vector<Gains> frameGains;
    int glideDone = 0;
    // Uses sr, which is declared earlier and so initialised first.
    int glideLength = std::max (1, (int) std::lround (0.02 * sr));
    bool started = false;
    // Write heads are shared by both channels, and each head advances once per frame.
    int writePosition = 0, preDelayWrite = 0, springWriteA = 0, springWriteB = 0;
    float wowPhase = 0.0f, lfoPhase = 0.0f, pluckPosition = 0.0f, pluckVelocity = 0.0f;
};
