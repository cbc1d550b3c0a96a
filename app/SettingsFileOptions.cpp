/*
 * Fills the framework's properties-file options in one place, so every use of the settings file
 * gets the same name, format, location and save delay.
 */
#include "app/SettingsFileOptions.h"

juce::PropertiesFile::Options makeSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ombrevane";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = {};
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    return options;
}
