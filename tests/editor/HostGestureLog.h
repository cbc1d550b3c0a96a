#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Listens to every parameter of a processor as a host does and logs the
// change gestures in the order they arrive ("begin delay", "end delay"),
// and which parameters were sent a value.
class HostGestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostGestureLog (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~HostGestureLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    juce::StringArray gestures;
    juce::StringArray parametersSent;   // each parameter once, in order of its first value

    void clear()
    {
        gestures.clear();
        parametersSent.clear();
    }

private:
    juce::String idOf (int index) const
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
            return ranged->getParameterID();
        return juce::String (index);
    }

    void parameterValueChanged (int index, float) override { parametersSent.addIfNotAlreadyThere (idOf (index)); }

    void parameterGestureChanged (int index, bool starting) override
    {
        gestures.add ((starting ? "begin " : "end ") + idOf (index));
    }

    juce::AudioProcessor& processor;
};
