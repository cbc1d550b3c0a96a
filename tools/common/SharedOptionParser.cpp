/*
 * Recognises --state, --patch and --set on a tool's command line and records them in
 * SharedToolOptions. parse looks only at args[index]; when the value is the next argument,
 * takeValue moves index onto it. --state and --patch refuse a second occurrence, while --set
 * values pile up in command-line order. Numbers pass through parseNumber, which refuses anything
 * that is not finite.
 */
#include "tools/common/SharedOptionParser.h"
#include "tools/common/OptionArguments.h"

#include "io/NumberText.h"
#include "state/PresetFiles.h"

#include <cmath>

namespace
{
using Outcome = SharedOptionParser::Outcome;

Outcome parseSetting (const juce::String& text, SharedToolOptions& options, juce::String& error)
{
    const int equals = text.indexOfChar ('=');

    // Rejects text with no '=' (index -1) and text with an empty ID such as "=5" (index 0).
    if (equals <= 0)
    {
        error = "--set expects ID=VALUE, got \"" + text + "\"";
        return Outcome::failed;
    }

    ParameterSetting setting;
    setting.id = text.substring (0, equals);
    const auto valueText = text.substring (equals + 1);

    // Only the text after the first '=' is the value, so "a=1=2" gives the value text "1=2".
    if (! SharedOptionParser::parseNumber (valueText, setting.value))
    {
        error = "--set " + setting.id + ": \"" + valueText + "\" is not a number";
        return Outcome::failed;
    }

    options.settings.push_back (setting);
    return Outcome::consumed;
}

Outcome storeOnce (juce::String& slot, const juce::String& value, const juce::String& optionName, juce::String& error)
{
    // takeValue never lets an empty value through, so a non-empty slot means the option was
    // already given.
    if (slot.isNotEmpty())
    {
        error = optionName + " may be given only once";
        return Outcome::failed;
    }

    slot = value;
    return Outcome::consumed;
}
} // namespace

namespace SharedOptionParser
{
Outcome parse (const juce::StringArray& args, int& index, SharedToolOptions& options, juce::String& error)
{
    // The value is taken before it is stored; if taking it fails, takeValue has already set error.
    const auto option = OptionArguments::split (args[index]);
    juce::String value;

    if (option.name == "--state")
        return OptionArguments::takeValue (args, index, option, "FILE", value, error)
                   ? storeOnce (options.stateFile, value, option.name, error)
                   : Outcome::failed;

    if (option.name == "--patch")
        return OptionArguments::takeValue (args, index, option, "NAME|FILE", value, error)
                   ? storeOnce (options.patch, value, option.name, error)
                   : Outcome::failed;

    if (option.name == "--set")
        return OptionArguments::takeValue (args, index, option, "ID=VALUE", value, error)
                   ? parseSetting (value, options, error)
                   : Outcome::failed;

    // Anything else, including unknown "--" options, is left for the tool, and index is not moved.
    return Outcome::notShared;
}

bool parseNumber (const juce::String& text, double& result)
{
    const auto number = NumberText::decimal (text);

    // Values that are not finite are refused too, so no parameter check has to deal with NaN or
    // infinity.
    if (! number.has_value() || ! std::isfinite (*number))
        return false;

    result = *number;
    return true;
}

juce::String helpText()
{
    return juce::String ("  --state FILE        start from a saved state (the file \"Save current state...\" writes)\n")
           + "  --patch NAME|FILE   load a patch: a " + PresetFiles::extension + " file, or the name of a patch in the patch\n"
           "                      folder (e.g. \"06 - Infinite Orchard\"); factory patches are\n"
           "                      written there first when missing\n"
           "  --set ID=VALUE      set one parameter by its ID in its own units: seconds, Hz, ms,\n"
           "                      ips, dB, 0 or 1 for switches, the index for choices\n"
           "                      (e.g. --set delay=0.5 --set reverbEnabled=0); repeatable\n"
           "  These apply in the order state, patch, settings.\n";
}
} // namespace SharedOptionParser
