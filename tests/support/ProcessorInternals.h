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
    static float toneState (const P& p, int channel)       { return p.toneState[(size_t) channel]; }
};
