#pragma once

#include "editor/DriveQualityMenu.h"
#include "editor/Knob.h"
#include "editor/PanelPart.h"
#include "editor/TapeSyncKnob.h"
#include "editor/Toggle.h"

#include <array>

// The tape's controls below the deck: two rows of four knobs (TAPE LENGTH,
// REGEN, MIX, TAPE TONE; SATURATION, WOW DEPTH, WOW RATE, TAPE SPEED), the
// DELAY RANGE switch that sets which range TAPE LENGTH covers, and the HOLD
// LOOP lamp. SATURATION's right-click menu switches the drive quality.
class TapeSection : public PanelPart
{
public:
    TapeSection (juce::AudioProcessorValueTreeState&, juce::LookAndFeel&);

    void resized() override;

    // Gives the TAPE LENGTH knob the range of the current delay mode and, when
    // asked, moves the delay parameter onto that mode's side of 2 s in one
    // host gesture.
    void updateDelayRange (bool moveDelayIntoRange);

    void showHelpTexts (bool shown);

    // The tempo Tape Sync's notes are timed at on the panel.
    void setTempo (double beatsPerMinute) { tapeSync.setTempo (beatsPerMinute); }
    TapeSyncKnob& getTapeSync() noexcept { return tapeSync; }

    // The knobs in reading order: 0 TAPE LENGTH ... 7 TAPE SPEED.
    Knob& getKnob (size_t index) { return knobs[index]; }
    Toggle& getDelayRange() noexcept { return delayRange; }
    Toggle& getHoldLoop() noexcept { return holdLoop; }

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::array<Knob, 8> knobs;
    Toggle holdLoop;
    Toggle delayRange;
    DriveQualityMenu driveQualityMenu { parameters, knobs[4].slider };   // after the knobs, gone before them
    TapeSyncKnob tapeSync { parameters, knobs[0].slider };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeSection)
};
