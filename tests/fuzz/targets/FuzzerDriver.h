#pragma once

// What every libFuzzer target shares: JUCE set up once, one processor for
// the whole run, and an input that was not handled safely ends the run with
// the reason, so libFuzzer saves it as a crash.

#include "tests/fuzz/FuzzEntryPoints.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace FuzzerDriver
{
inline LoopwrightAudioProcessor& processor()
{
    // Never destroyed: it outlives JUCE's shutdown at exit. Reachable from
    // here, so the leak checker does not report it.
    static juce::ScopedJuceInitialiser_GUI* juce = new juce::ScopedJuceInitialiser_GUI();
    static LoopwrightAudioProcessor* shared = [] {
        auto* p = new LoopwrightAudioProcessor();
        FuzzEntryPoints::prepare (*p);
        return p;
    }();

    juce::ignoreUnused (juce);
    return *shared;
}

inline int check (const juce::String& problem)
{
    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "unsafe input: %s\n", problem.toRawUTF8());
        std::abort();
    }

    return 0;
}
}

// The two functions libFuzzer calls; each target defines the second.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzerDriver::processor();
    return 0;
}
