#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

// Lists every parameter ID with its range and default in its own units,
// for the tools' --help text.
namespace ParameterListing
{
juce::String describeParameters (const LoopwrightAudioProcessor& processor);
}
