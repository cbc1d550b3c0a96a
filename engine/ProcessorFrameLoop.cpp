// The processor's per-frame signal path: the tape stage followed by the
// spring stage, run together one frame at a time so that the six tanh values
// a stereo frame needs (two record heads, two lines in each of two tank
// channels) go through one vectorised call, and the modulation sines are
// computed for a run of frames at a time.

#include "engine/LoopwrightAudioProcessor.h"
#include "engine/RingIndex.h"
#include "engine/VectorMath.h"

#include <algorithm>
#include <type_traits>

namespace
{
// Frames whose modulation sines are computed in one go.
constexpr int sineBatch = 64;

// The inputs of a frame's saturators, evaluated together: record heads
// first, then spring line A, then spring line B, channel by channel. A
// stereo frame fills six of eight lanes, a mono frame three of four.
template <int numChannels>
struct SaturatorBatch
{
    static constexpr int record (int channel)  { return channel; }
    static constexpr int lineA (int channel)   { return numChannels + channel; }
    static constexpr int lineB (int channel)   { return 2 * numChannels + channel; }

    using Lanes = std::conditional_t<numChannels == 1, VectorMath::Float4, VectorMath::Float8>;
    Lanes values;

    float& operator[] (int lane) noexcept { return values.lane[lane]; }

    void evaluate() noexcept
    {
        if constexpr (numChannels == 1)
            VectorMath::tanh4 (values);
        else
            VectorMath::tanh8 (values);
    }
};

// The wow and reel-LFO phases of a run of frames, advanced exactly as the
// oscillators run, and their sines.
struct ModulationBatch
{
    alignas (16) float wowPhases[sineBatch] {};
    alignas (16) float lfoPhases[sineBatch] {};
    alignas (16) float wowSines[sineBatch] {};
    alignas (16) float lfoSines[sineBatch] {};

    void fill (int count, float& wowPhase, float& lfoPhase, const TapeStage::BlockSettings& tape) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            wowPhases[i] = wowPhase;
            lfoPhases[i] = lfoPhase;
            wowPhase = TapeStage::advancePhase (wowPhase, tape.wowIncrement);
            lfoPhase = TapeStage::advancePhase (lfoPhase, tape.lfoIncrement);
        }

        VectorMath::sinOfPhases (wowPhases, wowSines, count);
        VectorMath::sinOfPhases (lfoPhases, lfoSines, count);
    }
};
} // namespace

LoopwrightAudioProcessor::StageSettings LoopwrightAudioProcessor::beginBlock (const EngineParameters& block) noexcept
{
    StageSettings stages;
    stages.tape = TapeStage::makeBlockSettings (block, currentSampleRate, delayBufferLength);
    stages.spring = SpringStage::makeBlockSettings (block, currentSampleRate, preDelayBuffer.getNumSamples(),
                                                    springLineA.getNumSamples());

    delaySamplesSmoothed.setTargetValue (stages.tape.delayTarget);
    toneCoefficient = stages.tape.toneCoefficient;
    return stages;
}

LoopwrightAudioProcessor::Peaks LoopwrightAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int startSample,
                                                                        int numSamples, int numChannels,
                                                                        const StageSettings& stages) noexcept
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    return numChannels >= 2 ? processFrames<2> (channels, startSample, numSamples, stages)
                            : processFrames<1> (channels, startSample, numSamples, stages);
}

template <int numChannels>
LoopwrightAudioProcessor::Peaks LoopwrightAudioProcessor::processFrames (float* const* host, int startSample, int numSamples,
                                                                         const StageSettings& stages) noexcept
{
    using Saturators = SaturatorBatch<numChannels>;
    const auto& tape = stages.tape;
    const auto& spring = stages.spring;

    float* track[(size_t) numChannels];
    float* preDelay[(size_t) numChannels];
    float* lineA[(size_t) numChannels];
    float* lineB[(size_t) numChannels];
    float* tank[(size_t) numChannels];

    for (int ch = 0; ch < numChannels; ++ch)
    {
        track[ch] = delayBuffer.getWritePointer (ch);
        preDelay[ch] = preDelayBuffer.getWritePointer (ch);
        lineA[ch] = springLineA.getWritePointer (ch);
        lineB[ch] = springLineB.getWritePointer (ch);
        tank[ch] = tankBuffer.getWritePointer (ch);
    }

    const int tapeLength = delayBufferLength;
    const int preDelayLength = preDelayBuffer.getNumSamples();
    const int springLength = springLineA.getNumSamples();

    // Working copies of the persistent state, written back at the end.
    auto delayRamp = delaySamplesSmoothed;
    auto tone = toneState;
    auto exciteState = exciteFilterState;
    auto dampA = springDampA;
    auto dampB = springDampB;
    int tapeWrite = delayWritePosition;
    int preDelayWrite = preDelayWritePosition;
    int springWriteA = springWritePositionA;
    int springWriteB = springWritePositionB;
    float pluckPosition = tapePluckPosition;
    float pluckVelocity = tapePluckVelocity;
    float wow = wowPhase;
    float lfo = reelLfoPhase;

    // A released span at rest stays exactly at rest, so its spring is skipped.
    const bool pluckAtRest = tape.pluckTarget == 0.0f && pluckPosition == 0.0f && pluckVelocity == 0.0f;

    Peaks peaks;
    ModulationBatch modulation;

    for (int done = 0; done < numSamples; done += sineBatch)
    {
        const int count = std::min (sineBatch, numSamples - done);
        modulation.fill (count, wow, lfo, tape);

        for (int i = 0; i < count; ++i)
        {
            const int frame = done + i;
            const int n = startSample + frame;

            // Tape: where the playback head is this frame.
            const float pluckOffset = pluckAtRest ? 0.0f
                                                  : TapeStage::PluckSpring::step (pluckPosition, pluckVelocity,
                                                                                  tape.pluckTarget, tape.sampleRate);
            const double total = TapeStage::modulatedDelay (tape, delayRamp.getNextValue(),
                                                            modulation.wowSines[i], modulation.lfoSines[i], pluckOffset);
            const auto read = TapeStage::readPosition (tapeWrite, total, tapeLength);

            const int preDelayRead = RingIndex::behind (preDelayWrite, spring.preDelaySamples, preDelayLength);
            const int springReadA = RingIndex::behind (springWriteA, spring.lengthA, springLength);
            const int springReadB = RingIndex::behind (springWriteB, spring.lengthB, springLength);

            Saturators saturators;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                // Tape stage.
                const float tapeOut = TapeStage::readTape (track[ch], read);
                tone[(size_t) ch] += (tapeOut - tone[(size_t) ch]) * tape.toneCoefficient;
                const float in = TapeStage::sanitiseInput (host[ch][n]);
                peaks.input = std::max (peaks.input, std::abs (in));
                saturators[Saturators::record (ch)] = TapeStage::recordInput (tape, in, tone[(size_t) ch]);
                const float tapeMix = TapeStage::mixOutput (tape, tapeOut, in);

                // Spring stage: excitation, pre-delay (read after the write,
                // so a pre-delay of 0 passes this frame), tank and mix.
                preDelay[ch][preDelayWrite] = SpringStage::excite (spring, exciteState[(size_t) ch], tapeMix);
                const auto tankFrame = SpringStage::runTank (spring, dampA[(size_t) ch], dampB[(size_t) ch],
                                                             lineA[ch][springReadA], lineB[ch][springReadB],
                                                             preDelay[ch][preDelayRead]);
                saturators[Saturators::lineA (ch)] = tankFrame.lineAInput;
                saturators[Saturators::lineB (ch)] = tankFrame.lineBInput;
                tank[ch][frame] = tankFrame.output;

                const float out = SpringStage::mixOutput (spring, tapeMix, tankFrame.output);
                host[ch][n] = out;
                peaks.output = std::max (peaks.output, std::abs (out));
            }

            saturators.evaluate();

            for (int ch = 0; ch < numChannels; ++ch)
            {
                track[ch][tapeWrite] = saturators[Saturators::record (ch)] * tape.saturationNorm;
                lineA[ch][springWriteA] = saturators[Saturators::lineA (ch)];
                lineB[ch][springWriteB] = saturators[Saturators::lineB (ch)];
            }

            tapeWrite = RingIndex::advance (tapeWrite, tapeLength);
            preDelayWrite = RingIndex::advance (preDelayWrite, preDelayLength);
            springWriteA = RingIndex::advance (springWriteA, springLength);
            springWriteB = RingIndex::advance (springWriteB, springLength);
        }
    }

    delaySamplesSmoothed = delayRamp;
    toneState = tone;
    exciteFilterState = exciteState;
    springDampA = dampA;
    springDampB = dampB;
    delayWritePosition = tapeWrite;
    preDelayWritePosition = preDelayWrite;
    springWritePositionA = springWriteA;
    springWritePositionB = springWriteB;
    tapePluckPosition = pluckPosition;
    tapePluckVelocity = pluckVelocity;
    wowPhase = wow;
    reelLfoPhase = lfo;
    return peaks;
}
