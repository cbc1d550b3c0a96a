#pragma once

#include "HostedPlugin.h"

// The child side of the editor check, run by the host suite's own program
// with --editor-cycles FORMAT on a private X display: opens the plug-in's
// editor in a window and closes it again, ten times, while an audio thread
// keeps processing, as a host does when a user opens and closes the panel.
// Returns the process exit status: 0 when every cycle went as expected.
namespace EditorCycles
{
constexpr const char* option = "--editor-cycles";
constexpr int cycles = 10;

int run (const juce::String& formatName);
}
