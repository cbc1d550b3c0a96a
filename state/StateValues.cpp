#include "state/StateValues.h"
#include "state/StateKeys.h"

#include <cfloat>
#include <cmath>

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idKey ("id");
const juce::Identifier valueKey ("value");

bool isFiniteFloat (double value)
{
    return std::isfinite (value) && std::abs (value) <= (double) FLT_MAX;
}

void makeParameterValueSafe (juce::ValueTree& param, const juce::RangedAudioParameter& parameter)
{
    const auto* stored = param.getPropertyPointer (valueKey);

    if (stored == nullptr)
        return;

    const double value = (double) *stored;

    if (isFiniteFloat (value))
        return;

    const auto& range = parameter.getNormalisableRange();
    const double safeValue = std::isfinite (value) ? juce::jlimit ((double) range.start, (double) range.end, value)
                                                   : (double) parameter.convertFrom0to1 (parameter.getDefaultValue());
    param.setProperty (valueKey, safeValue, nullptr);
}

void removeBadOffset (juce::ValueTree& state, const char* key)
{
    if (const auto* stored = state.getPropertyPointer (key))
        if (! isFiniteFloat ((double) *stored))
            state.removeProperty (key, nullptr);
}
} // namespace

namespace StateValues
{
void makeSafe (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : state)
        if (child.hasType (paramType))
            if (const auto* parameter = parameters.getParameter (child.getProperty (idKey).toString()))
                makeParameterValueSafe (child, *parameter);

    for (const auto* key : { StateKeys::leftReelOffset, StateKeys::rightReelOffset, StateKeys::headCenterOffset })
        removeBadOffset (state, key);
}

bool isWritableRootValue (const juce::var& value)
{
    return ! (value.isDouble() && ! std::isfinite ((double) value));
}
}
