#pragma once

#include "tools/common/SharedToolOptions.h"

// The command line of ombrevane-snapshot:
//   ombrevane-snapshot OUTPUT.png [--state FILE] [--patch NAME|FILE]
//                      [--set ID=VALUE]... [--levels IN,OUT] [--ticks N] [--scale S]
//                      [--hold-idler | --pluck SPAN,PULL] [--direct]
struct SnapshotOptions
{
    juce::String outputPath;
    SharedToolOptions shared;
    float inputLevel = 0.0f;    // meter levels, linear peak amplitude
    float outputLevel = 0.0f;
    int ticks = 0;              // animation ticks run before the picture is taken
    float scale = 1.0f;         // 2 gives a sharp picture at twice the size
    bool holdIdler = false;     // the idler is held down through the ticks (tape brake)
    int pluckSpan = 0;          // 1 to 5: this tape span is held plucked through the ticks
    float pluckPull = 0.0f;     // -1 to 1: how far it is pulled (down is positive)
    bool direct = false;        // every moving part drawn shape by shape, none from kept pictures
    bool showHelp = false;
};

namespace SnapshotOptionParser
{
    inline constexpr int maxTicks = 100000;
    inline constexpr float maxScale = 8.0f;

    // Fills `options` from the arguments (without the program name). On a bad
    // argument it returns false with a one-line reason in `error`.
    bool parse (const juce::StringArray& args, SnapshotOptions& options, juce::String& error);

    juce::String usage();
    juce::String helpText();
}
