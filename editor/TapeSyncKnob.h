#pragma once

#include "editor/KnobSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Tape Sync on the TAPE LENGTH knob. While a note value plays, the value box
// shows the note and the echo time it sounds at the tempo ("1/4 D · 0.75 s");
// with "Free" it shows the delay as always. The box takes a typed note
// ("1/8", "1/4 T", "1/4t"), "free", or, while synced, a time that picks the
// nearest note. Made after the knob's own binding, whose texts it wraps;
// lives no longer than the knob. A right-click on the knob or its box offers
// "Free" and every note value. While synced, dragging or turning the knob
// steps through the note values and leaves the delay as it is.
class TapeSyncKnob
{
public:
    TapeSyncKnob (juce::AudioProcessorValueTreeState&, KnobSlider& tapeLength);

    // The tempo the notes are timed at (the processor's, read each tick).
    void setTempo (double beatsPerMinute);

    // The current choice of `delaySync` (0 "Free", TapeSync.h).
    int getChoice() const;

    // The choice a typed text names ("1/4 T", "1/4t", "free"), or -1.
    static int choiceForText (const juce::String&);

private:
    juce::String syncedText() const;
    void choose (int choice);

    KnobSlider& slider;
    juce::RangedAudioParameter& sync;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    double tempo;
    int stepStart = 0;   // the note at the press of a stepped drag

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeSyncKnob)
};
