#pragma once

#include "tests/fuzz/FuzzEntryPoints.h"

// The desktop application's settings file as an entry point of its own
// (FuzzEntryPoints.h has the others), read the way the application reads it
// at start (app/files/SettingsDocument).
namespace FuzzEntryPoints
{
// `data` as the settings file. What the reader hands on must be safe for the
// framework: every value goes through the framework's XML parser, as the
// audio setup does (a loop there is caught by libFuzzer's timeout), and a
// value that looks like XML must parse; the settings must read back the same
// after the application writes them; a stored state that passed is restored
// into `processor`, which then saves and plays (FuzzEntryPoints::stateBlob).
juce::String settingsFile (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size);
}
