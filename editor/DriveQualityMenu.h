#pragma once

#include "editor/KnobSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The Tape Drive Quality setting on the panel: an "HQ" entry in the
// SATURATION knob's menu, and " HQ" after the knob's value while it is on.
// Made after the knob's own binding, whose texts it wraps; lives no longer
// than the knob.
class DriveQualityMenu
{
public:
    DriveQualityMenu (juce::AudioProcessorValueTreeState&, KnobSlider& saturation);

private:
    bool isHQ() const;

    juce::RangedAudioParameter& quality;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveQualityMenu)
};
