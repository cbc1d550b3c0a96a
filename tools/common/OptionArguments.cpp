#include "tools/common/OptionArguments.h"

#include "io/Utf8Text.h"

#include <cstring>

namespace OptionArguments
{
juce::StringArray fromCommandLine (int argc, char** argv)
{
    juce::StringArray args;

    // An argument need not be UTF-8 (a file name, or bytes typed in a
    // terminal); made into a string unchecked it would overrun the string's
    // buffer, so bytes that are not UTF-8 become replacement characters.
    for (int i = 1; i < argc; ++i)
        args.add (Utf8Text::toString (argv[i], std::strlen (argv[i])));

    return args;
}

Option split (const juce::String& argument)
{
    const int equals = argument.indexOfChar ('=');

    if (! argument.startsWith ("--") || equals < 0)
        return { argument, {}, false };

    return { argument.substring (0, equals), argument.substring (equals + 1), true };
}

bool takeValue (const juce::StringArray& args, int& index, const Option& option,
                const juce::String& valueName, juce::String& value, juce::String& error)
{
    if (option.hasInlineValue)
        value = option.inlineValue;
    else if (index + 1 < args.size() && ! args[index + 1].startsWith ("--"))
        value = args[++index];
    else
        value = {};

    if (value.isEmpty())
    {
        error = option.name + " needs a value: " + option.name + " " + valueName;
        return false;
    }

    return true;
}
}
