/*
 * Lays out and wires the tank panel's controls. The constructor binds EXCITE, the five tank knobs
 * and the two switches to their parameters, with their captions and help texts. resized puts each
 * control at its place on the panel, and showHelpTexts turns every control's help text on or off
 * together. The switches sit at fixed panel rectangles in the left strip, while the knob columns
 * are carved from whatever width the section leaves.
 */
#include "editor/TankSection.h"

#include "parameters/ParameterIds.h"

namespace
{
// Below the tank panel's top 62 px (the spring window) and right of its
// 120 px switch strip, EXCITE and the five tank knobs share the width.
constexpr int captionHeight = 18;
constexpr int controlInset = 3;
} // namespace

TankSection::TankSection (juce::AudioProcessorValueTreeState& p, juce::LookAndFeel& look)
    : excite (p, ParameterIds::reverbInput, { "EXCITE" },
              "Excite: a Korvath-style vector control; raising it increases reverb input level and opens the input filter.",
              look),
      knobs { {
          { p, ParameterIds::reverbSize, { "TANK SIZE" },
            "Tank Size: changes the spring lengths, resonance spacing, and decay time.", look },
          { p, ParameterIds::reverbDamping, { "DAMPING" },
            "Damping: absorbs high frequencies for a darker tail and dims the spring shimmer.", look },
          { p, ParameterIds::reverbPreDelay, { "PRE-DELAY" },
            "Pre-Delay: adds space between the tape signal and the spring excitation.", look },
          { p, ParameterIds::reverbMix, { "SPRING MIX" },
            "Spring Mix: blends the modeled spring tank with the tape-delay output.", look },
          { p, ParameterIds::reverbLevel, { "LEVEL" }, "Level: trims the spring tank output from -24 dB to +6 dB.", look },
      } },
      power (p, ParameterIds::reverbEnabled, "reverbPowerSwitch", { "TANK POWER", 10.0f },
             "Tank Power: switches the modeled spring reverb off or on.", look),
      range (p, ParameterIds::reverbRange, "reverbRangeSwitch", { "TANK RANGE", 10.0f },
             "Tank Range: switch left for a tight short spring or right for a spacious long spring.", look)
{
    // The section itself takes no clicks, so presses reach its controls, which still receive
    // theirs.
    setInterceptsMouseClicks (false, true);

    excite.slider.setComponentID ("reverbVectorControl");
    // A vertical fader rather than a rotary knob, though it is captioned and placed like the other
    // columns.
    excite.slider.setSliderStyle (juce::Slider::LinearVertical);
    addAndMakeVisible (excite);

    // The thumb's glow reaches above the fader's top near the top of its
    // travel, over the caption: the fader paints unclipped and the whole
    // knob is repainted as the thumb moves.
    excite.slider.setPaintingIsUnclipped (true);
    excite.slider.onValueChange = [this] { excite.repaint(); };

    for (auto& knob : knobs)
        addAndMakeVisible (knob);

    addAndMakeVisible (power);
    addAndMakeVisible (range);
}

void TankSection::resized()
{
    // The two switches stand in the 120 px strip at fixed panel rectangles, each caption just
    // above its switch, whatever the section's size.
    power.place (fromPanel ({ 54, 634, 108, 16 }), fromPanel ({ 48, 648, 120, 28 }));
    range.place (fromPanel ({ 54, 680, 108, 16 }), fromPanel ({ 48, 694, 120, 28 }));

    auto area = getBounds().reduced (20, 4);
    area.removeFromTop (62);
    area.removeFromLeft (120);

    const auto placeColumn = [this] (Knob& knob, juce::Rectangle<int> column)
    {
        // Each column's top 18 px holds the caption; the control fills the rest, inset 3 px at
        // each side.
        const auto caption = column.removeFromTop (captionHeight);
        knob.place (fromPanel (caption), fromPanel (column.reduced (controlInset, 0)));
    };

    // EXCITE takes a third of what is left: if 600 px remain, it gets 200 and the five knobs share
    // 400.
    placeColumn (excite, area.removeFromLeft (area.getWidth() / 3));

    // Each knob takes 1/5, 1/4, 1/3 and 1/2 of what is still left, and LEVEL takes the remainder,
    // so the five columns come out equal (from 400 px, 80 each). Any rounding leftover falls to
    // LEVEL.
    const int divisors[] = { 5, 4, 3, 2 };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto column = i < std::size (divisors) ? area.removeFromLeft (area.getWidth() / divisors[i]) : area;
        placeColumn (knobs[i], column);
    }
}

void TankSection::showHelpTexts (bool shown)
{
    excite.showHelpText (shown);

    for (auto& knob : knobs)
        knob.showHelpText (shown);

    power.showHelpText (shown);
    range.showHelpText (shown);
}
