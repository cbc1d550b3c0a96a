#pragma once

#include "HostedPlugin.h"

#include <map>

// A host keeps a plug-in's state in its own wrapping: JUCE's VST3 host as an
// XML document holding the component's state in base 64 (IComponent), its
// LV2 host as a Turtle preset holding the plug-in's state string. Inside
// either lies the product's own state blob, which the desktop application and
// ombrevane-render read too. These helpers reach that blob.
namespace HostState
{
// The product's blob inside a host state; empty when there is none.
juce::MemoryBlock pluginBlob (PluginKind kind, const juce::MemoryBlock& hostState);

// A copy of `hostState` carrying `blob` as the plug-in's state instead.
juce::MemoryBlock withPluginBlob (PluginKind kind, const juce::MemoryBlock& hostState, const juce::MemoryBlock& blob);

// The product's blob layout: the framework's binary wrapper around XML.
juce::MemoryBlock blobFromXml (const juce::XmlElement& xml);

// The host's state of `plugin` carrying, as the plug-in's own state, these
// parameter values by ID in their own units (the rest at their defaults).
juce::MemoryBlock withSettings (PluginKind kind, juce::AudioPluginInstance& plugin,
                                const std::map<juce::String, float>& settings);
} // namespace HostState
