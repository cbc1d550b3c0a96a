#include "tools/common/OptionArguments.h"

namespace OptionArguments
{
juce::StringArray fromCommandLine (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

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
