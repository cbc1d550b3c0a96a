#pragma once

#include "parameters/TapeSync.h"
#include "tools/common/SharedToolOptions.h"
#include "tools/render/BypassSchedule.h"

#include <vector>

// Everything the renderer's command line says.
struct RenderOptions
{
    SharedToolOptions shared;       // --state, --patch, --set
    juce::String inputPath;
    juce::String outputPath;
    int blockSize = 512;            // frames per processBlock call
    double tailSeconds = 0.0;       // silence appended after the input
    double tempo = TapeSync::defaultTempo;   // BPM, for the note values of delaySync
    int bitsPerSample = 32;         // 32 is float, 16 and 24 are integer PCM
    std::vector<BypassSchedule::Span> bypassSpans;   // when the effect is bypassed, with trails
    bool force = false;                              // replace a write-protected OUTPUT
    bool quiet = false;
    bool helpRequested = false;
};

namespace RenderOptionParser
{
// Reads the command line (without the program name). On failure `error`
// holds one line saying what is wrong.
bool parse (const juce::StringArray& args, RenderOptions& options, juce::String& error);

juce::String helpText();
}
