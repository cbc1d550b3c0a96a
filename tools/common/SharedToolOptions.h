#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One `--set ID=VALUE`: a parameter by its ID and a value in its own units.
struct ParameterSetting
{
    juce::String id;
    double value = 0.0;
};

// The options every tool shares to choose the processor's starting state.
// They are applied in the order state, patch, settings.
struct SharedToolOptions
{
    juce::String stateFile;                 // path of a saved state blob; empty: none
    juce::String patch;                     // patch file path or patch name; empty: none
    std::vector<ParameterSetting> settings; // in command-line order
};
