/*
 * Builds the list of parameters the hosts see. Small helpers wrap JUCE's float, bool and choice
 * parameters with a range, the text rules from ParameterText and a version hint.
 * createParameterLayout pushes them in a fixed order, and that order becomes each parameter's host
 * index. Continuous ranges use a skew so that a chosen value sits at mid-travel. Choices take
 * their texts inline or from the TapeSync table.
 */
#include "plugin/LoopwrightAudioProcessor.h"
#include "plugin/ParameterText.h"

#include "parameters/ParameterDefaults.h"
#include "parameters/ParameterIds.h"
#include "parameters/TapeSync.h"

#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using ToText = std::function<juce::String (float, int)>;
using FromText = std::function<float (const juce::String&)>;

// Skew that puts `centre` at normalised position 0.5, computed in single
// precision so the factors match the published table exactly.
float skewForCentre (float start, float end, float centre)
{
    // JUCE maps a value to ((v - start) / (end - start)) ^ skew, so setting that to 0.5 at
    // `centre` gives this ratio. For Tape Tone, 600 to 20000 with centre 5000: log 0.5 / log (4400
    // / 19400) ≈ 0.467.
    return std::log (0.5f) / std::log ((centre - start) / (end - start));
}

juce::NormalisableRange<float> range (float start, float end, float skew = 1.0f)
{
    // An interval of 0 keeps the value continuous instead of snapping it to steps, and the skew is
    // not mirrored around the middle.
    return { start, end, 0.0f, skew, false };
}

ToText toText (juce::String (*rule) (float))
{
    // Adapts a one-argument rule to JUCE's (value, maximum length) signature by dropping the
    // length.
    return [rule] (float value, int) { return rule (value); };
}

FromText fromText (float (*rule) (const juce::String&))
{
    return [rule] (const juce::String& text) { return rule (text); };
}

std::unique_ptr<juce::RangedAudioParameter> floatParameter (const char* id, const char* name,
                                                            juce::NormalisableRange<float> valueRange,
                                                            float defaultValue, ToText valueToText,
                                                            FromText textToValue)
{
    // Every float parameter shares ParameterIds::versionHint, and its display and typed text both
    // go through the given rules.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, ParameterIds::versionHint }, name, valueRange, defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (std::move (valueToText))
                                             .withValueFromStringFunction (std::move (textToValue)));
}

// Ranges from 0 to 1, shown and typed as a percentage: typing "80" stores 0.8.
std::unique_ptr<juce::RangedAudioParameter> percentParameter (const char* id, const char* name, float defaultValue)
{
    return floatParameter (id, name, range (0.0f, 1.0f), defaultValue,
                           toText (ParameterText::percentToText), fromText (ParameterText::percentFromText));
}

std::unique_ptr<juce::RangedAudioParameter> boolParameter (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, ParameterIds::versionHint },
                                                       name, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> choiceParameter (const char* id, int versionHint, const char* name,
                                                             const juce::StringArray& choices, int defaultIndex)
{
    // The version hint is given explicitly here, for choices added after the first release.
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name, choices,
                                                         defaultIndex);
}

std::unique_ptr<juce::RangedAudioParameter> choiceParameter (const char* id, const char* name,
                                                             const juce::StringArray& choices, int defaultIndex)
{
    // The shared version hint, for choices present since the first release.
    return choiceParameter (id, ParameterIds::versionHint, name, choices, defaultIndex);
}

juce::StringArray tapeSyncChoices()
{
    juce::StringArray texts;

    // The texts are kept in TapeSync::choices order, so the parameter's choice index is the
    // position in that table.
    for (const auto& choice : TapeSync::choices)
        texts.add (choice.text);

    return texts;
}

// A choice that is a setting rather than a performance control: hosts show
// it but do not offer it for automation.
std::unique_ptr<juce::RangedAudioParameter> settingParameter (const char* id, int versionHint, const char* name,
                                                              const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name, choices, defaultIndex,
                                                         juce::AudioParameterChoiceAttributes().withAutomatable (false));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout LoopwrightAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;
    namespace defaults = ParameterDefaults;
    namespace text = ParameterText;

    // Push order is host index order; reordering these lines would move the indices that saved
    // sessions and automation refer to.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;

    // With centre 1 s, skew = log 0.5 / log (0.99 / 119.99) ≈ 0.1445, so half of the knob travel
    // covers 10 ms to 1 s.
    list.push_back (floatParameter (id::delay, "Delay Time", range (0.01f, 120.0f, skewForCentre (0.01f, 120.0f, 1.0f)),
                                    defaults::delay, toText (text::delayToText), fromText (text::delayFromText)));
    // Typed text is read as a percent, and the range then limits it: "100" becomes 0.985, shown as
    // "98.5 %".
    list.push_back (floatParameter (id::feedback, "Feedback", range (0.0f, 0.985f), defaults::feedback,
                                    toText (text::feedbackToText), fromText (text::percentFromText)));
    list.push_back (percentParameter (id::mix, "Mix", defaults::mix));
    list.push_back (floatParameter (id::tone, "Tape Tone", range (600.0f, 20000.0f, skewForCentre (600.0f, 20000.0f, 5000.0f)),
                                    defaults::tone, toText (text::toneToText), fromText (text::toneFromText)));
    list.push_back (percentParameter (id::drive, "Tape Drive", defaults::drive));
    list.push_back (floatParameter (id::wow, "Wow Depth", range (0.0f, 20.0f), defaults::wow,
                                    toText (text::wowToText), fromText (text::plainNumber)));
    // A fixed skew of 0.35: mid-travel sits at 0.03 + 1.97 × 0.5^(1/0.35) ≈ 0.30 Hz.
    list.push_back (floatParameter (id::rate, "Wow Rate", range (0.03f, 2.0f, 0.35f), defaults::rate,
                                    toText (text::rateToText), fromText (text::plainNumber)));
    list.push_back (percentParameter (id::flutter, "Reel LFO Travel", defaults::flutter));
    list.push_back (boolParameter (id::lfoEnabled, "Reel LFO On", defaults::lfoEnabled));
    list.push_back (choiceParameter (id::lfoTarget, "Reel LFO Assignment", { "Left", "Both", "Right" }, defaults::lfoTarget));
    list.push_back (boolParameter (id::lfoInvert, "Invert Reel LFO", defaults::lfoInvert));
    // Centre 7.5 ips: skew = log 0.5 / log (3.75 / 11.25) ≈ 0.631.
    list.push_back (floatParameter (id::tapeSpeed, "Tape Speed", range (3.75f, 15.0f, skewForCentre (3.75f, 15.0f, 7.5f)),
                                    defaults::tapeSpeed, toText (text::tapeSpeedToText), fromText (text::plainNumber)));
    list.push_back (boolParameter (id::hold, "Hold", defaults::hold));
    list.push_back (choiceParameter (id::delayMode, "Delay Range", { "Short", "Long" }, defaults::delayMode));
    list.push_back (percentParameter (id::reverbInput, "Spring Excitation", defaults::reverbInput));
    list.push_back (choiceParameter (id::reverbRange, "Spring Tank Range", { "Short", "Long" }, defaults::reverbRange));
    list.push_back (percentParameter (id::reverbSize, "Spring Tank Size", defaults::reverbSize));
    list.push_back (percentParameter (id::reverbDamping, "Spring Damping", defaults::reverbDamping));
    list.push_back (floatParameter (id::reverbPreDelay, "Reverb Pre-Delay", range (0.0f, 250.0f), defaults::reverbPreDelay,
                                    toText (text::preDelayToText), fromText (text::plainNumber)));
    list.push_back (percentParameter (id::reverbMix, "Spring Mix", defaults::reverbMix));
    list.push_back (boolParameter (id::reverbEnabled, "Spring Tank Power", defaults::reverbEnabled));
    // A linear range in dB; typed text is read as a plain number, so any unit typed after it is
    // ignored.
    list.push_back (floatParameter (id::reverbLevel, "Spring Output Level", range (-24.0f, 6.0f), defaults::reverbLevel,
                                    toText (text::levelToText), fromText (text::plainNumber)));

    // Parameters added after the first release: always appended, so that
    // every earlier parameter keeps its host index.
    list.push_back (choiceParameter (id::delaySync, id::delaySyncVersionHint, "Tape Sync", tapeSyncChoices(),
                                     defaults::delaySync));
    // Added after the first release and marked as a setting, so it is listed but not offered for
    // automation.
    list.push_back (settingParameter (id::driveQuality, id::driveQualityVersionHint, "Tape Drive Quality",
                                      { "Standard", "HQ" }, defaults::driveQuality));

    // The layout takes ownership of each parameter, moving it out of `list`.
    return { list.begin(), list.end() };
}
