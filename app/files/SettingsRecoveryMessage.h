#pragma once

#include "app/files/SettingsRecovery.h"

// What the application tells the user, once, when its settings file could
// not be used at start: what was wrong with it, where it was kept, and what
// the application started with instead.
namespace SettingsRecoveryMessage
{
juce::String title();
juce::String text (const SettingsRecovery::Report& report);
}
