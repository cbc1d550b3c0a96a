#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The six patches the program writes into the patch folder when they are
// missing. Values are in the parameters' own units; on/off switches are 0 or
// 1 and choices are their index. Every factory patch also turns "hold" off.
namespace FactoryPresets
{
inline constexpr int count = 6;
inline constexpr int numParameterRows = 21;

struct ParameterRow
{
    const char* parameterId;
    std::array<float, count> values;   // one per patch, in patch order
};

extern const std::array<const char*, count> names;
extern const std::array<ParameterRow, numParameterRows> parameterRows;
extern const std::array<float, count> leftReelOffsets;    // editor pixels
extern const std::array<float, count> rightReelOffsets;   // editor pixels

// Turns `state` (a copy of the live state tree) into factory patch `index`:
// sets the PARAM values, "hold" to 0, the patch name and the reel offsets.
// Other root properties of `state` are kept.
void applyTo (juce::ValueTree& state, int index);
}
