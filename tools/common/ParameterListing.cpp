/*
 * Builds the parameter listing for --help: one line per ranged parameter, giving its ID padded to
 * 16 characters, the values it accepts, its default in its own units and its name cut to 64
 * characters; other parameter kinds are skipped.
 */
#include "tools/common/ParameterListing.h"

namespace
{
juce::String describeRange (const juce::RangedAudioParameter& parameter)
{
    // Switches and choices are shown by the values --set takes for them, a choice as "index name"
    // pairs joined by commas, rather than by a numeric range.
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "0 or 1";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        juce::StringArray entries;

        for (int i = 0; i < choice->choices.size(); ++i)
            entries.add (juce::String (i) + " " + choice->choices[i]);

        return entries.joinIntoString (", ");
    }

    const auto& range = parameter.getNormalisableRange();
    return juce::String (range.start) + " to " + juce::String (range.end);
}
} // namespace

namespace ParameterListing
{
juce::String describeParameters (const LoopwrightAudioProcessor& processor)
{
    juce::String text;

    for (auto* base : processor.getParameters())
    {
        if (auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (base))
        {
            // getDefaultValue is normalised to 0 to 1; converting it back gives the default as
            // --set would write it.
            const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
            text << "  " << parameter->paramID.paddedRight (' ', 16)
                 << describeRange (*parameter) << " (default " << juce::String (defaultValue)
                 << ") " << parameter->getName (64) << "\n";
        }
    }

    return text;
}
} // namespace ParameterListing
