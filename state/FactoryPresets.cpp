/*
 * Holds the factory patch table and turns a copy of the state tree into one of the six patches.
 * The table is laid out by parameter, not by patch. applyTo takes column `index` from every row
 * and writes it into the matching PARAM child. It then fixes three untabled parameters and stamps
 * the name and reel offsets on the root. Parameters the tree lacks are skipped, so values only
 * land in a tree that already has its PARAM children.
 */
#include "state/FactoryPresets.h"

#include "parameters/ParameterDefaults.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"

namespace FactoryPresets
{
// These are also the patch file names; the two-digit prefix keeps them in patch order under the
// listing's natural sort.
const std::array<const char*, count> names {
    "01 - Silver Slap", "02 - Ghost Capstan", "03 - Wire Cathedral",
    "04 - Dub Dynamo", "05 - Polar Drift", "06 - Infinite Orchard"
};

// One row per parameter, one column per patch, so each row reads across the
// six patches.
const std::array<ParameterRow, numParameterRows> parameterRows { {
    { ParameterIds::delay,          { 0.135f,   0.72f,  4.8f,   0.42f,  12.5f,  28.0f } },
    { ParameterIds::feedback,       { 0.32f,    0.68f,  0.78f,  0.83f,  0.9f,   0.972f } },
    { ParameterIds::mix,            { 0.28f,    0.48f,  0.52f,  0.5f,   0.6f,   0.63f } },
    { ParameterIds::tone,           { 13500.0f, 4800.0f, 6200.0f, 2300.0f, 3300.0f, 7200.0f } },
    { ParameterIds::drive,          { 0.18f,    0.32f,  0.14f,  0.38f,  0.22f,  0.16f } },
    { ParameterIds::wow,            { 0.8f,     4.8f,   2.2f,   1.4f,   7.5f,   3.5f } },
    { ParameterIds::rate,           { 0.65f,    0.19f,  0.11f,  0.25f,  0.06f,  0.09f } },
    { ParameterIds::flutter,        { 0.08f,    0.38f,  0.18f,  0.12f,  0.72f,  0.42f } },
    { ParameterIds::lfoEnabled,     { 0.0f,     1.0f,   1.0f,   0.0f,   1.0f,   1.0f } },
    { ParameterIds::lfoTarget,      { 1.0f,     1.0f,   1.0f,   2.0f,   1.0f,   1.0f } },
    { ParameterIds::lfoInvert,      { 0.0f,     1.0f,   0.0f,   0.0f,   1.0f,   0.0f } },
    { ParameterIds::tapeSpeed,      { 15.0f,    7.5f,   7.5f,   7.5f,   3.75f,  7.5f } },
    { ParameterIds::delayMode,      { 0.0f,     0.0f,   1.0f,   0.0f,   1.0f,   1.0f } },
    { ParameterIds::reverbInput,    { 0.58f,    0.67f,  0.72f,  0.85f,  0.54f,  0.6f } },
    { ParameterIds::reverbRange,    { 0.0f,     0.0f,   1.0f,   1.0f,   1.0f,   1.0f } },
    { ParameterIds::reverbSize,     { 0.18f,    0.42f,  0.95f,  0.68f,  0.74f,  0.88f } },
    { ParameterIds::reverbDamping,  { 0.34f,    0.58f,  0.28f,  0.52f,  0.7f,   0.4f } },
    { ParameterIds::reverbPreDelay, { 8.0f,     32.0f,  70.0f,  15.0f,  110.0f, 45.0f } },
    { ParameterIds::reverbMix,      { 0.1f,     0.24f,  0.48f,  0.38f,  0.3f,   0.28f } },
    { ParameterIds::reverbEnabled,  { 1.0f,     1.0f,   1.0f,   1.0f,   1.0f,   1.0f } },
    { ParameterIds::reverbLevel,    { -5.0f,    -3.0f,  -2.0f,  1.0f,   -4.0f,  -3.0f } },
} };

// Indexed by the same column as the rows: patch index 2, "03 - Wire Cathedral", gets -28 on the
// left and 28 on the right.
const std::array<float, count> leftReelOffsets  { -18.0f,  14.0f, -28.0f, -8.0f,  36.0f, -42.0f };
const std::array<float, count> rightReelOffsets {  18.0f, -14.0f,  28.0f, 22.0f, -36.0f,  42.0f };

namespace
{
// Sets the value of the first PARAM child carrying `parameterId`; a tree
// without such a child is left alone.
void setParameterValue (juce::ValueTree& state, const char* parameterId, float value)
{
    // Built once, on first use, rather than on every lookup.
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idKey ("id");
    static const juce::Identifier valueKey ("value");

    // Each child is a handle onto the tree's own data, so setting a property on it changes state.
    for (auto child : state)
    {
        if (child.hasType (paramType) && child.getProperty (idKey).toString() == parameterId)
        {
            // Stored as a double widened from the float, so 0.135f is written as about
            // 0.1350000054.
            child.setProperty (valueKey, (double) value, nullptr);
            return;
        }
    }
}
} // namespace

void applyTo (juce::ValueTree& state, int index)
{
    // Index must be 0 to 5; the check runs only in debug builds.
    jassert (index >= 0 && index < count);
    const auto column = (size_t) index;

    for (const auto& row : parameterRows)
        setParameterValue (state, row.parameterId, row.values[column]);

    // These three are not in the table, so every patch gets the same value; the last two take
    // their parameter defaults.
    setParameterValue (state, ParameterIds::hold, 0.0f);
    setParameterValue (state, ParameterIds::delaySync, (float) ParameterDefaults::delaySync);       // "Free"
    setParameterValue (state, ParameterIds::driveQuality, (float) ParameterDefaults::driveQuality);   // "Standard"

    state.setProperty (StateKeys::presetName, juce::String (names[column]), nullptr);
    state.setProperty (StateKeys::leftReelOffset, (double) leftReelOffsets[column], nullptr);
    state.setProperty (StateKeys::rightReelOffset, (double) rightReelOffsets[column], nullptr);
}
}
