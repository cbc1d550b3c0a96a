#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where and how the desktop application keeps its settings file: named
// "Ombrevane.settings", in XML, written 3 s after the last change (and at
// quit). The file is read and written through app/files/SettingsFile, in
// the framework's layout for these options. With an empty folder name JUCE puts it in ~/.Ombrevane on Linux,
// directly in ~/Library/Application Support on macOS and in the roaming
// AppData folder's "Ombrevane" subfolder on Windows.
juce::PropertiesFile::Options makeSettingsFileOptions();
