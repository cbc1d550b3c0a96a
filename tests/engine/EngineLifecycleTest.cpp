// The engine's buffers through prepare and release: their sizes, their
// allocations kept across a repeated prepare, and every state back at rest.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
std::vector<const juce::AudioBuffer<float>*> buffersOf (const Engine& engine)
{
    return { &engine.getDelayBuffer(), &engine.getPreDelayBuffer(), &engine.getTankBuffer(), &engine.getSpringLineA(),
             &engine.getSpringLineB() };
}

bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (buffer.getMagnitude (ch, 0, buffer.getNumSamples()) != 0.0f)
            return false;

    return true;
}

// True when every buffer, filter state, position and phase is back at 0.
bool isAtRest (const Engine& engine)
{
    for (const auto* buffer : buffersOf (engine))
        if (! isSilent (*buffer))
            return false;

    const auto& loop = engine.getLoopState();

    for (const auto* state : { &loop.tone, &loop.exciteFilter, &loop.dampA, &loop.dampB })
        for (float v : *state)
            if (v != 0.0f)
                return false;

    return loop.tapeWrite == 0 && loop.preDelayWrite == 0 && loop.springWriteA == 0 && loop.springWriteB == 0
        && loop.playhead.wowPhase == 0.0f && loop.playhead.lfoPhase == 0.0f && loop.playhead.pluckPosition == 0.0f
        && loop.playhead.pluckVelocity == 0.0f;
}
} // namespace

TEST (EngineLifecycle, BufferSizesFollowTheSampleRate)
{
    const struct { double sampleRate; int block; int channels; int tape; int preDelay; int springLine; } cases[] = {
        { 44100.0, 300, 2, 5292004, 11026, 6175 },
        { 96000.0, 64, 2, 11520004, 24001, 13441 },
        { 48000.0, 512, 1, 5760004, 12001, 6721 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.channels << " channels");
        Engine engine;
        engine.prepare (c.sampleRate, c.block, c.channels, {});
        ASSERT_TRUE (engine.isPrepared());

        EXPECT_EQ (engine.getDelayBuffer().getNumSamples(), c.tape);
        EXPECT_EQ (engine.getPreDelayBuffer().getNumSamples(), c.preDelay);
        EXPECT_EQ (engine.getSpringLineA().getNumSamples(), c.springLine);
        EXPECT_EQ (engine.getSpringLineB().getNumSamples(), c.springLine);
        EXPECT_EQ (engine.getTankBuffer().getNumSamples(), c.block);

        for (const auto* buffer : buffersOf (engine))
            EXPECT_EQ (buffer->getNumChannels(), c.channels);

        engine.release();
        EXPECT_FALSE (engine.isPrepared());

        for (const auto* buffer : buffersOf (engine))
            EXPECT_EQ (buffer->getNumSamples(), 0);
    }
}

TEST (EngineLifecycle, RepeatedPrepareKeepsAllocationsButStartsFromSilence)
{
    EngineTestRig rig (48000.0, 512);
    rig.set ({ { "delay", 0.05f }, { "reverbPreDelay", 10.0f } }).prepare();
    const float* tapeBefore = rig.engine.getDelayBuffer().getReadPointer (0);

    // Loud noise with the brake half on and the span plucked runs through
    // every buffer, filter, ring and oscillator.
    rig.deck = { 0.5f, 1.0f };
    auto noise = EngineTestRig::noise (24000, 0.9f);
    rig.process (noise);
    ASSERT_FALSE (isAtRest (rig.engine));

    rig.prepare();
    EXPECT_EQ (rig.engine.getDelayBuffer().getReadPointer (0), tapeBefore);
    EXPECT_TRUE (isAtRest (rig.engine));

    const auto& delay = rig.engine.getLoopState().playhead.delay;
    EXPECT_FALSE (delay.isSmoothing());
    EXPECT_NEAR (delay.getCurrentValue(), 0.05 * 48000.0, 1.0e-3);   // the delay set, without a glide
}

// A host's reset: everything back at rest as after prepare, the
// allocations kept, and the next input sounding exactly as it does through
// a freshly prepared engine. The tape (120 s at 1 kHz here) is played part
// of the way along, and once past its end, where its writes wrap round.
TEST (EngineLifecycle, ResetStartsFromSilenceAsPrepareDoes)
{
    for (const double playedSeconds : { 0.3, 50.0, 130.0 })
    {
        SCOPED_TRACE (testing::Message() << playedSeconds << " s played");
        const std::vector<EngineTestRig::Setting> settings { { "delay", 0.5f }, { "feedback", 0.9f }, { "reverbPreDelay", 10.0f } };
        EngineTestRig played (1000.0, 1000), fresh (1000.0, 1000);
        played.set (settings).prepare();
        fresh.set (settings).prepare();
        const float* tapeBefore = played.engine.getDelayBuffer().getReadPointer (0);

        played.deck = { 0.5f, 1.0f };
        auto noise = EngineTestRig::noise ((int) (playedSeconds * 1000.0), 0.9f);
        played.process (noise);
        played.bypassedAt = [] (int64_t) { return true; };   // left fading into bypass
        auto more = EngineTestRig::noise (5, 0.9f);
        played.process (more);
        ASSERT_FALSE (isAtRest (played.engine));

        played.engine.reset (played.parameters);
        EXPECT_EQ (played.engine.getDelayBuffer().getReadPointer (0), tapeBefore);
        EXPECT_TRUE (isAtRest (played.engine));

        played.deck = {};
        played.bypassedAt = nullptr;
        played.engine.setBypassed (false);
        auto afterReset = EngineTestRig::noise (3000, 0.5f, 2, 5);
        auto afterPrepare = afterReset;
        played.process (afterReset);
        fresh.process (afterPrepare);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < afterReset.getNumSamples(); ++i)
                ASSERT_EQ (afterReset.getSample (ch, i), afterPrepare.getSample (ch, i)) << "channel " << ch << " frame " << i;
    }
}

TEST (EngineLifecycle, RatesTheTapeCannotBeBuiltForPrepareNothing)
{
    // Each would have overflowed a buffer size, allocated gigabytes or
    // divided by zero. Refused from a prepared engine too, which lets go of
    // its buffers.
    const double refused[] = { 0.0, -48000.0, 1.0, 999.0, 768001.0, 10.0e6, 20.0e6, 1.0e300,
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const double rate : refused)
    {
        SCOPED_TRACE (rate);
        Engine engine;
        engine.prepare (48000.0, 256, Engine::maxChannels, {});
        engine.prepare (rate, 256, Engine::maxChannels, {});
        EXPECT_FALSE (engine.isPrepared());

        for (const auto* buffer : buffersOf (engine))
            EXPECT_EQ (buffer->getNumSamples(), 0);
    }
}

TEST (EngineLifecycle, TheLowestAndHighestRatesGetTheirWholeTape)
{
    const struct { double rate; int tapeLength; } cases[] = { { 1000.0, 120004 }, { 768000.0, 92160004 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Engine engine;
        engine.prepare (c.rate, 512, Engine::maxChannels, {});
        ASSERT_TRUE (engine.isPrepared());
        EXPECT_EQ (engine.getDelayBuffer().getNumSamples(), c.tapeLength);
    }
}

TEST (EngineLifecycle, AnAbsurdBlockSizeGetsAScratchBufferOfTheLargestBlock)
{
    // 2^31 - 1 frames would have overflowed the buffer's size; the blocks
    // such a host sends are processed in pieces instead.
    Engine engine;
    engine.prepare (48000.0, std::numeric_limits<int>::max(), Engine::maxChannels, {});
    ASSERT_TRUE (engine.isPrepared());
    EXPECT_EQ (engine.getTankBuffer().getNumSamples(), 1 << 20);
}
