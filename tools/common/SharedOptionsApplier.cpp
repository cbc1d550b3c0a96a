/*
 * Carries the shared options out on a processor. apply loads the saved state, then the patch, then
 * each setting, and returns the first failure without running later steps or undoing earlier ones.
 * State and patch files are read by the processor; this code only turns arguments into files,
 * telling a patch path from a patch name. Each setting is checked against its parameter's kind and
 * range before it is set, so applySetting either changes one parameter or leaves it as it was.
 */
#include "tools/common/SharedOptionsApplier.h"

#include "state/PresetFiles.h"

#include <cmath>

namespace
{
juce::Result fail (const juce::String& message)
{
    return juce::Result::fail (message);
}

bool isWholeNumber (double value)
{
    // 1.0 and 2.0 pass, 1.5 fails; choices use this to refuse fractional indices.
    return std::floor (value) == value;
}

// Checks a value against the parameter's kind and range before it is set, so
// a typo is reported instead of being silently limited to the range.
juce::Result checkSettingValue (const juce::RangedAudioParameter& parameter, const ParameterSetting& setting)
{
    const auto prefix = "--set " + setting.id + "=" + juce::String (setting.value) + ": ";

    // A switch accepts exactly 0.0 or 1.0; 0.5 is refused, not rounded.
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return (setting.value == 0.0 || setting.value == 1.0) ? juce::Result::ok()
                                                              : fail (prefix + "a switch takes 0 or 1");

    const auto& range = parameter.getNormalisableRange();

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        // Valid indices run from 0 to size minus 1: with 3 choices, 0, 1 and 2 pass, while 3, -1
        // and 1.5 fail.
        if (! isWholeNumber (setting.value) || setting.value < 0.0 || setting.value >= choice->choices.size())
            return fail (prefix + "a choice takes an index from 0 to " + juce::String (choice->choices.size() - 1)
                         + " (" + choice->choices.joinIntoString (", ") + ")");

        return juce::Result::ok();
    }

    // The range is inclusive: delay accepts 0.01 and 120 themselves, and 0.0 fails.
    if (setting.value < range.start || setting.value > range.end)
        return fail (prefix + "out of range " + juce::String (range.start) + " to " + juce::String (range.end));

    return juce::Result::ok();
}
} // namespace

namespace SharedOptionsApplier
{
juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::Result loadStateFile (LoopwrightAudioProcessor& processor, const juce::File& file)
{
    return processor.loadStateFile (file);
}

juce::File resolvePatchFile (LoopwrightAudioProcessor& processor, const juce::String& pathOrName)
{
    const auto asPath = fileFromArgument (pathOrName);
    // Any slash or backslash, the patch extension, or an existing file of that name under the
    // working directory makes the argument a path.
    const bool looksLikePath = pathOrName.containsChar ('/') || pathOrName.containsChar ('\\')
                               || PresetFiles::hasPatchExtension (pathOrName) || asPath.existsAsFile();

    if (looksLikePath)
        return asPath;

    // A name is looked up among the listed patches, as the patch bar does, so
    // it can only ever pick a file inside the patch folder.
    processor.ensureFactoryPresets();
    // An unmatched name, such as "~", comes back as an empty File, which loadPatch turns into its
    // not-found message.
    return processor.findPresetFile (pathOrName);
}

juce::Result loadPatch (LoopwrightAudioProcessor& processor, const juce::String& pathOrName)
{
    const auto file = resolvePatchFile (processor, pathOrName);

    if (file == juce::File())
        return fail ("patch not found: " + pathOrName + " (no patch of that name in "
                     + processor.getPresetDirectory().getFullPathName() + ")");

    return processor.loadPresetFile (file);
}

juce::Result applySetting (LoopwrightAudioProcessor& processor, const ParameterSetting& setting)
{
    // Running checkSettings on a one-element list gives the same checks and messages as the check
    // made before anything is set.
    if (const auto check = checkSettings (processor, { setting }); check.failed())
        return check;

    // The check has just confirmed the ID, so parameter is not null here.
    auto* parameter = processor.parameters.getParameter (setting.id);
    // The value in the parameter's own units is normalised to 0 to 1 through the parameter's
    // range, then set with the host notified.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) setting.value));
    return juce::Result::ok();
}

juce::Result checkSettings (const LoopwrightAudioProcessor& processor, const std::vector<ParameterSetting>& settings)
{
    for (const auto& setting : settings)
    {
        const auto* parameter = processor.parameters.getParameter (setting.id);

        if (parameter == nullptr)
            return fail ("--set " + setting.id + ": unknown parameter ID");

        if (const auto check = checkSettingValue (*parameter, setting); check.failed())
            return check;
    }

    return juce::Result::ok();
}

juce::Result apply (LoopwrightAudioProcessor& processor, const SharedToolOptions& options)
{
    // Later steps overwrite parameters that earlier ones set, so a patch wins over the state and
    // settings win over both, as the apply tests check.
    if (options.stateFile.isNotEmpty())
        if (const auto result = loadStateFile (processor, fileFromArgument (options.stateFile)); result.failed())
            return result;

    if (options.patch.isNotEmpty())
        if (const auto result = loadPatch (processor, options.patch); result.failed())
            return result;

    for (const auto& setting : options.settings)
        if (const auto result = applySetting (processor, setting); result.failed())
            return result;

    return juce::Result::ok();
}
} // namespace SharedOptionsApplier
