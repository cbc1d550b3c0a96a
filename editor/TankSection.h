#pragma once

#include "editor/Knob.h"
#include "editor/PanelPart.h"
#include "editor/Toggle.h"

#include <array>

// The reverb tank's controls on the tank panel, below the spring window:
// the TANK POWER and TANK RANGE switches in the strip at the left, the
// EXCITE fader and the five tank knobs (TANK SIZE, DAMPING, PRE-DELAY,
// SPRING MIX, LEVEL) sharing the rest of the width. The section's bounds
// are the tank panel's.
class TankSection : public PanelPart
{
public:
    TankSection (juce::AudioProcessorValueTreeState&, juce::LookAndFeel&);

    void resized() override;
    void showHelpTexts (bool shown);

    Knob& getExciteKnob() noexcept { return excite; }
    Knob& getKnob (size_t index) { return knobs[index]; }   // 0 TANK SIZE ... 4 LEVEL
    Toggle& getPowerSwitch() noexcept { return power; }
    Toggle& getRangeSwitch() noexcept { return range; }

private:
    Knob excite;
    std::array<Knob, 5> knobs;
    Toggle power;
    Toggle range;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TankSection)
};
