#pragma once

#include "tools/common/SharedToolOptions.h"

// Parses the shared options out of a tool's command line. Each tool walks
// its own arguments and hands every one to `parse` first; what it does not
// claim belongs to the tool.
namespace SharedOptionParser
{
enum class Outcome
{
    notShared,  // args[index] is not one of the shared options
    consumed,   // the option (and its value) were read; index is on the last one used
    failed      // the option is malformed; `error` says why in one line
};

// Accepts "--state FILE", "--patch NAME|FILE" and "--set ID=VALUE", each
// also written with '=' after the option name ("--state=FILE").
Outcome parse (const juce::StringArray& args, int& index, SharedToolOptions& options, juce::String& error);

// Parses a finite decimal number that fills the whole text, written as
// people write numbers (NumberText::decimal): no hexadecimal, no "inf".
bool parseNumber (const juce::String& text, double& result);

// The help text describing the shared options, one option per paragraph.
juce::String helpText();
}
