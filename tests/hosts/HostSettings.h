#pragma once

#include "HostedPlugin.h"

#include <utility>
#include <vector>

// Parameter settings a test applies through the host, by display name and
// normalised value (as the host sees the parameter).
using HostSettings = std::vector<std::pair<juce::String, float>>;

// A setting of every group of controls away from its default: a short
// delay with feedback, wow and drive, the reel LFO on the left reel and
// inverted, a fast tape, and a short, large spring tank with pre-delay.
const HostSettings& characterfulSettings();

// Applies the settings as a host's automation would, then lets the plug-in
// process one short block of silence so that every format has delivered them
// (an LV2 plug-in receives parameter changes with its next block).
void applySettings (juce::AudioPluginInstance& plugin, const HostSettings& settings);
