#pragma once

#include <juce_core/juce_core.h>

// What a terminal user asks a program before starting it: its usage
// (--help) and its version (--version). The application answers on stdout
// and quits without opening a window or an audio device; any other argument
// is ignored, as it always was.
namespace CommandLineAnswers
{
    // The text to print for these arguments, or empty when they ask neither
    // (--help wins when both are given).
    juce::String answerFor (const juce::StringArray& arguments, const juce::String& version);
}
