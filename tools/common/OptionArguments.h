#pragma once

#include <juce_core/juce_core.h>

// Reading "--name VALUE" and "--name=VALUE" options, shared by every tool's
// command-line parser.
namespace OptionArguments
{
struct Option
{
    juce::String name;          // "--name"; a plain argument keeps its whole text
    juce::String inlineValue;   // the text after '=' when written "--name=VALUE"
    bool hasInlineValue = false;
};

// The program's arguments after its name, read as UTF-8; bytes that are not
// UTF-8 become U+FFFD.
juce::StringArray fromCommandLine (int argc, char** argv);

// Splits "--name=value" into its name and value; anything else is all name.
Option split (const juce::String& argument);

// Takes the option's value, written inline or as the next argument (which
// must not itself be an option). A missing or empty value is an error that
// names the expected form: "--block needs a value: --block N".
bool takeValue (const juce::StringArray& args, int& index, const Option& option,
                const juce::String& valueName, juce::String& value, juce::String& error);
}
