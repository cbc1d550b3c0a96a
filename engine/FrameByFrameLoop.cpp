// Both stages one frame at a time: the tape stage followed by the spring
// stage, with the six tanh values a stereo frame needs (two record heads, two
// lines in each of two tank channels) evaluated in one vector call per frame.

#include "engine/EngineLoop.h"
#include "engine/RingIndex.h"
#include "engine/VectorMath.h"

#include <cmath>
#include <type_traits>

namespace
{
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

// The frame's saturators through the "HQ" ones, in place.
template <int numChannels>
void saturateOversampled (OversampledSaturators& oversampled, SaturatorBatch<numChannels>& saturators) noexcept
{
    using Saturators = SaturatorBatch<numChannels>;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        oversampled.saturateRecord (ch, &saturators[Saturators::record (ch)], 1);
        oversampled.saturateLineA (ch, &saturators[Saturators::lineA (ch)], 1);
        oversampled.saturateLineB (ch, &saturators[Saturators::lineB (ch)], 1);
    }
}
} // namespace

namespace EngineLoop
{
template <int numChannels>
Peaks runFrameByFrame (const Buffers<numChannels>& buffers, int firstFrame, const PlaybackWindow& playback,
                       const StageSettings& stages, LoopState& state) noexcept
{
    using Saturators = SaturatorBatch<numChannels>;
    const auto& tape = stages.tape;
    const auto& spring = stages.spring;
    const auto& b = buffers;
    LoopState s = state;   // a local copy the compiler can keep in registers
    Peaks peaks;

    for (int i = 0; i < playback.frames; ++i)
    {
        const int frame = firstFrame + i;

        // Tape: where the playback head is this frame.
        const auto read = TapeStage::readPosition (s.tapeWrite, playback.delays[i], b.tapeLength);

        const int preDelayRead = RingIndex::behind (s.preDelayWrite, spring.preDelaySamples, b.preDelayLength);
        const int springReadA = RingIndex::behind (s.springWriteA, spring.lengthA, b.springLength);
        const int springReadB = RingIndex::behind (s.springWriteB, spring.lengthB, b.springLength);

        Saturators saturators;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Tape stage.
            const float tapeOut = TapeStage::readTape (b.track[ch], read);
            const float tone = TapeStage::filterTone (tape, s.tone[(size_t) ch], tapeOut);
            const float fedBack = TapeStage::blockDc (tape, s.dcPrevious[(size_t) ch], s.dcBlocked[(size_t) ch], tone);
            const float in = TapeStage::sanitiseInput (b.host[ch][frame]);
            peaks.input = std::max (peaks.input, std::abs (in));
            saturators[Saturators::record (ch)] = TapeStage::recordInput (tape, in, fedBack);
            const float tapeMix = TapeStage::mixOutput (tape, tapeOut, in);

            // Spring stage: excitation, pre-delay (read after the write,
            // so a pre-delay of 0 passes this frame), tank and mix.
            b.preDelay[ch][s.preDelayWrite] = SpringStage::excite (spring, s.exciteFilter[(size_t) ch], tapeMix);
            const auto tankFrame = SpringStage::runTank (spring, s.dampA[(size_t) ch], s.dampB[(size_t) ch],
                                                         b.lineA[ch][springReadA], b.lineB[ch][springReadB],
                                                         b.preDelay[ch][preDelayRead]);
            saturators[Saturators::lineA (ch)] = tankFrame.lineAInput;
            saturators[Saturators::lineB (ch)] = tankFrame.lineBInput;
            b.tank[ch][frame] = tankFrame.output;

            const float out = SpringStage::mixOutput (spring, tapeMix, tankFrame.output);
            b.host[ch][frame] = out;
            peaks.output = std::max (peaks.output, std::abs (out));
        }

        if (! tape.oversampled)
        {
            saturators.evaluate();
        }
        else if (tape.hqShare == 1.0f)
        {
            saturateOversampled (*b.oversampled, saturators);
        }
        else
        {
            // A crossfade between the drive qualities: both run, and their
            // outputs mix by the "HQ" share.
            Saturators standard = saturators;
            standard.evaluate();
            saturateOversampled (*b.oversampled, saturators);

            for (int lane = 0; lane < 3 * numChannels; ++lane)
                saturators[lane] = standard[lane] + (saturators[lane] - standard[lane]) * tape.hqShare;
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            b.track[ch][s.tapeWrite] = saturators[Saturators::record (ch)] * tape.saturationNorm;
            b.lineA[ch][s.springWriteA] = saturators[Saturators::lineA (ch)];
            b.lineB[ch][s.springWriteB] = saturators[Saturators::lineB (ch)];
        }

        s.tapeWrite = RingIndex::advance (s.tapeWrite, b.tapeLength);
        s.preDelayWrite = RingIndex::advance (s.preDelayWrite, b.preDelayLength);
        s.springWriteA = RingIndex::advance (s.springWriteA, b.springLength);
        s.springWriteB = RingIndex::advance (s.springWriteB, b.springLength);
    }

    state = s;
    return peaks;
}

template Peaks runFrameByFrame<1> (const Buffers<1>&, int, const PlaybackWindow&, const StageSettings&, LoopState&) noexcept;
template Peaks runFrameByFrame<2> (const Buffers<2>&, int, const PlaybackWindow&, const StageSettings&, LoopState&) noexcept;
} // namespace EngineLoop
