/*
 * Gives tests reach into the processor's private delay, pre-delay, tank and spring buffers, write
 * positions, phases, levels and filter state. dirtyEverything and isAtRest are meant as a pair
 * around a reset: fill everything with a marker, reset, then expect all of it to read zero.
 * processBlockFrameByFrame runs the same block code with batching turned off.
 */
#pragma once

#include "engine/LoopwrightAudioProcessor.h"

// Read access to the processor's private engine state for white-box tests
// and benchmarks. Add accessors here rather than defining another friend.
struct ProcessorInternals
{
    using P = LoopwrightAudioProcessor;

    static int delayBufferLength (const P& p)              { return p.delayBufferLength; }
    static const juce::AudioBuffer<float>& delayBuffer (const P& p)    { return p.delayBuffer; }
    static const juce::AudioBuffer<float>& preDelayBuffer (const P& p) { return p.preDelayBuffer; }
    static const juce::AudioBuffer<float>& tankBuffer (const P& p)     { return p.tankBuffer; }
    static const juce::AudioBuffer<float>& springLineA (const P& p)    { return p.springLineA; }
    static const juce::AudioBuffer<float>& springLineB (const P& p)    { return p.springLineB; }
    static int delayWritePosition (const P& p)             { return p.delayWritePosition; }
    static double currentSampleRate (const P& p)           { return p.currentSampleRate; }
    static float wowPhase (const P& p)                     { return p.wowPhase; }
    static float reelLfoPhase (const P& p)                 { return p.reelLfoPhase; }
    // The channel is cast to size_t without a range check, so it must be a valid index of
    // toneState.
    static float toneState (const P& p, int channel)       { return p.toneState[(size_t) channel]; }

    // Fills every internal buffer and state with a marker value, so tests can
    // check that prepareToPlay really starts from silence.
    static void dirtyEverything (P& p, float marker)
    {
        // Fills every channel over getNumSamples, so a buffer with no channels or no samples stays
        // as it is.
        for (auto* buffer : { &p.delayBuffer, &p.preDelayBuffer, &p.tankBuffer, &p.springLineA, &p.springLineB })
            for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (buffer->getWritePointer (ch), marker, buffer->getNumSamples());

        for (auto* state : { &p.toneState, &p.exciteFilterState, &p.springDampA, &p.springDampB })
            state->fill (marker);

        // Positions are set to 7 and phases to 0.5, both nonzero, so a reset that skips any of
        // them shows up in isAtRest.
        p.delayWritePosition = p.preDelayWritePosition = 7;
        p.springWritePositionA = p.springWritePositionB = 7;
        p.wowPhase = p.reelLfoPhase = 0.5f;
        p.tapePluckPosition = p.tapePluckVelocity = marker;
        p.inputLevel = p.outputLevel = marker;
        p.tapeBrakeAmount = p.tapePluckTarget = marker;
    }

    // True when every buffer, filter state, position and phase is back at 0.
    static bool isAtRest (const P& p)
    {
        // A buffer counts as silent only if both its largest and its smallest sample are 0:
        // samples of -1 and 0 give a maximum of 0 but a minimum of -1.
        for (auto* buffer : { &p.delayBuffer, &p.preDelayBuffer, &p.tankBuffer, &p.springLineA, &p.springLineB })
            for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
                if (juce::FloatVectorOperations::findMaximum (buffer->getReadPointer (ch), buffer->getNumSamples()) != 0.0f
                    || juce::FloatVectorOperations::findMinimum (buffer->getReadPointer (ch), buffer->getNumSamples()) != 0.0f)
                    return false;

        for (auto* state : { &p.toneState, &p.exciteFilterState, &p.springDampA, &p.springDampB })
            for (float v : *state)
                if (v != 0.0f)
                    return false;

        // inputLevel, outputLevel, tapeBrakeAmount and tapePluckTarget are read with load(); the
        // other members are read directly.
        return p.delayWritePosition == 0 && p.preDelayWritePosition == 0 && p.springWritePositionA == 0
            && p.springWritePositionB == 0 && p.wowPhase == 0.0f && p.reelLfoPhase == 0.0f
            && p.tapePluckPosition == 0.0f && p.tapePluckVelocity == 0.0f && p.inputLevel.load() == 0.0f
            && p.outputLevel.load() == 0.0f && p.tapeBrakeAmount.load() == 0.0f && p.tapePluckTarget.load() == 0.0f;
    }

    // processBlock with every frame run one at a time: the reference the
    // batched loop is held against.
    static void processBlockFrameByFrame (P& p, juce::AudioBuffer<float>& buffer)
    {
        // Shares processBlockWith with the batched path, so the two runs differ only in the
        // Batching choice.
        p.processBlockWith (buffer, P::Batching::never);
    }

    static float toneCoefficient (const P& p)              { return p.toneCoefficient; }
    static const DelayRamp& delaySamplesSmoothed (const P& p) { return p.delaySamplesSmoothed; }
    static float tapePluckPosition (const P& p)            { return p.tapePluckPosition; }
    static int preDelayWritePosition (const P& p)          { return p.preDelayWritePosition; }
    static int springWritePositionA (const P& p)           { return p.springWritePositionA; }
    static int springWritePositionB (const P& p)           { return p.springWritePositionB; }
};
