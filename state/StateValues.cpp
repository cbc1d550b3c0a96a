#include "state/StateValues.h"
#include "io/NumberText.h"
#include "state/StateKeys.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

namespace
{
const juce::Identifier idKey ("id");
const juce::Identifier valueKey ("value");

bool isFiniteFloat (double value)
{
    return std::isfinite (value) && std::abs (value) <= (double) FLT_MAX;
}

// A stored value as a number; text is read by NumberText, never by the
// framework. Text that is not a decimal number (hexadecimal "0x9", units,
// words) is no number: NaN.
double numberOf (const juce::var& value)
{
    if (! value.isString())
        return (double) value;

    return NumberText::decimal (value.toString().trim()).value_or (std::numeric_limits<double>::quiet_NaN());
}

// The parameter tree connects each parameter to the last child carrying its
// "id" and takes its value from there; earlier ones would stay in the tree,
// take no effect and be written out with every blob and patch for ever. So
// only the last one stays.
void removeRepeatedParameters (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    std::set<juce::String> seen;

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto id = state.getChild (i).getProperty (idKey).toString();

        if (parameters.getParameter (id) != nullptr && ! seen.insert (id).second)
            state.removeChild (i, nullptr);
    }
}

void makeParameterValueSafe (juce::ValueTree& param, const juce::RangedAudioParameter& parameter)
{
    const auto* stored = param.getPropertyPointer (valueKey);

    if (stored == nullptr)
        return;

    double value = numberOf (*stored);

    if (! std::isfinite (value))
        value = (double) parameter.convertFrom0to1 (parameter.getDefaultValue());
    else if (! isFiniteFloat (value))
        value = juce::jlimit ((double) parameter.getNormalisableRange().start,
                              (double) parameter.getNormalisableRange().end, value);

    param.setProperty (valueKey, value, nullptr);
}

void makeOffsetSafe (juce::ValueTree& state, const char* key)
{
    const auto* stored = state.getPropertyPointer (key);

    if (stored == nullptr)
        return;

    // A damaged offset puts its reel or the heads home, where an editor
    // opened on a state without the offset puts them too.
    const double offset = numberOf (*stored);
    state.setProperty (key, isFiniteFloat (offset) ? offset : 0.0, nullptr);
}

void makeSwitchSafe (juce::ValueTree& state, const char* key)
{
    if (const auto* stored = state.getPropertyPointer (key); stored != nullptr && stored->isString())
        state.setProperty (key, NumberText::switchState (stored->toString()), nullptr);
}
} // namespace

namespace StateValues
{
void makeSafe (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    // The parameter tree connects a parameter to any child carrying its
    // "id" when a tree is put in place, whatever the child's type, so every
    // such child is made safe, not only the "PARAM" ones.
    removeRepeatedParameters (state, parameters);

    for (auto child : state)
        if (const auto* parameter = parameters.getParameter (child.getProperty (idKey).toString()))
            makeParameterValueSafe (child, *parameter);

    for (const auto* key : { StateKeys::leftReelOffset, StateKeys::rightReelOffset, StateKeys::headCenterOffset })
        makeOffsetSafe (state, key);

    makeSwitchSafe (state, StateKeys::showHelperMessages);
}

bool isWritableRootValue (const juce::var& value)
{
    return ! value.isDouble() || isFiniteFloat ((double) value);
}
}
