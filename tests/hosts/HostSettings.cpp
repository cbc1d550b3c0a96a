/*
 * Supplies one shared list of characterful settings and applies any settings list to a plugin
 * through its parameters, looked up by display name. Each change goes in as a host gesture, then
 * one 16-frame silent block delivers the changes.
 */
#include "HostSettings.h"

const HostSettings& characterfulSettings()
{
    static const HostSettings settings {
        { "Delay Time", 0.3f }, { "Feedback", 0.6f }, { "Mix", 0.7f }, { "Tape Tone", 0.4f }, { "Tape Drive", 0.55f },
        { "Wow Depth", 0.4f }, { "Wow Rate", 0.8f }, { "Reel LFO Travel", 0.6f }, { "Reel LFO Assignment", 0.0f },
        { "Invert Reel LFO", 1.0f }, { "Tape Speed", 0.7f }, { "Spring Excitation", 0.9f }, { "Spring Tank Range", 0.0f },
        { "Spring Tank Size", 0.8f }, { "Spring Damping", 0.3f }, { "Reverb Pre-Delay", 0.2f }, { "Spring Mix", 0.5f },
        { "Spring Output Level", 0.9f }
    };
    return settings;
}

void applySettings (juce::AudioPluginInstance& plugin, const HostSettings& settings)
{
    for (const auto& [name, value] : settings)
    {
        if (auto* parameter = findParameter (plugin, name))
        {
            // The begin/set/end order mirrors a host's automation gesture; a name that matches no
            // parameter is passed over without failing.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (value);
            parameter->endChangeGesture();
        }
    }

    // The buffer has as many channels as the plugin's inputs, so it is only valid after the plugin
    // has been prepared.
    juce::AudioBuffer<float> silence (plugin.getTotalNumInputChannels(), 16);
    silence.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (silence, midi);
}
