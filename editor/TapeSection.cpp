/*
 * Builds, lays out and wires the tape controls. The constructor binds the eight knobs, HOLD LOOP
 * and DELAY RANGE to their parameters. The DELAY RANGE switch drives updateDelayRange, which gives
 * TAPE LENGTH the chosen mode's range and, when asked, pulls the delay parameter over to the
 * mode's side of the boundary. resized places the knobs from fixed panel row tops and the
 * section's own width, and places the two toggles at fixed panel rectangles. The drive-quality
 * menu and Tape Sync are built on knobs 4 and 0.
 */
#include "editor/TapeSection.h"

#include "editor/ControlHelpText.h"
#include "editor/DelayModeRange.h"
#include "parameters/ParameterIds.h"

namespace
{
// The knobs stand in two rows of four columns spanning the section's width
// (x = 28 to 732 on the panel): each column has its caption line and, below
// it, the knob inset by 4 px at each side.
constexpr int captionHeight = 22;
constexpr int knobTopGap = 26;     // caption top to knob top
constexpr int knobHeight = 79;
constexpr int knobInset = 4;
// Caption tops of the two rows. The first row's knobs span y = 290 to 369, just above the second
// row's caption at 373.
constexpr int rowTops[] = { 264, 373 };

// Splits `row` from the left into a quarter, a third of the rest, half of the
// rest and the rest: four equal columns for an even width.
std::array<juce::Rectangle<int>, 4> splitIntoFourColumns (juce::Rectangle<int> row)
{
    std::array<juce::Rectangle<int>, 4> columns;
    columns[0] = row.removeFromLeft (row.getWidth() / 4);
    columns[1] = row.removeFromLeft (row.getWidth() / 3);
    columns[2] = row.removeFromLeft (row.getWidth() / 2);
    columns[3] = row;
    return columns;
}
} // namespace

TapeSection::TapeSection (juce::AudioProcessorValueTreeState& p, juce::LookAndFeel& look)
    : parameters (p),
      knobs { {
          { p, ParameterIds::delay, { "TAPE LENGTH" },
            "Tape Length: sets the delay time within the selected Short or Long range.", look },
          { p, ParameterIds::feedback, { "REGEN" }, "Regen: controls how much delayed signal returns to the tape loop.", look },
          { p, ParameterIds::mix, { "MIX" }, "Mix: blends the dry input with the delayed tape signal.", look },
          { p, ParameterIds::tone, { "TAPE TONE" }, "Tape Tone: darkens or brightens each repeat in the feedback loop.", look },
          { p, ParameterIds::drive, { "SATURATION" },
            "Saturation: adds tape-style compression, warmth, and harmonic drive.", look },
          { p, ParameterIds::wow, { "WOW DEPTH" }, "Wow Depth: sets the amount of slow tape-speed pitch movement.", look },
          { p, ParameterIds::rate, { "WOW RATE" }, "Wow Rate: sets how quickly the tape-speed modulation cycles.", look },
          { p, ParameterIds::tapeSpeed, { "TAPE SPEED" },
            ControlHelpText::utf8 ("Tape Speed: 3.75–15 ips; faster tape shortens and brightens delay while reducing wow."),
            look },
      } },
      holdLoop (p, ParameterIds::hold, "holdLampButton", { "HOLD LOOP", 10.0f },
                "Hold Loop: stops new audio entering and sustains the captured tape loop.", look),
      delayRange (p, ParameterIds::delayMode, "delayModeSwitch", { "DELAY RANGE", 11.0f },
                  ControlHelpText::utf8 ("Delay Range: switch left for 10 ms–2 s or right for 2–120 s."), look)
{
    setInterceptsMouseClicks (false, true);

    for (auto& knob : knobs)
        addAndMakeVisible (knob);

    addAndMakeVisible (holdLoop);
    addAndMakeVisible (delayRange);

    delayRange.button.onStateChange = [this] { updateDelayRange (true); };
    // Passing false gives the knob its range at construction without writing to the parameter.
    // Only a later state change of the switch may move the delay.
    updateDelayRange (false);
}

void TapeSection::resized()
{
    for (size_t row = 0; row < 2; ++row)
    {
        const juce::Rectangle<int> rowArea (getX(), rowTops[row], getWidth(), captionHeight);
        const auto columns = splitIntoFourColumns (rowArea);

        for (size_t column = 0; column < columns.size(); ++column)
        {
            const auto caption = columns[column];
            // The index row * 4 + column follows reading order: row 1, column 2 is knobs[6], WOW
            // RATE.
            knobs[row * columns.size() + column].place (
                fromPanel (caption),
                fromPanel (caption.reduced (knobInset, 0).withY (caption.getY() + knobTopGap).withHeight (knobHeight)));
        }
    }

    // The toggles sit at fixed panel rectangles. HOLD LOOP's 36 px lamp is centred under its 108
    // px caption, both centred at x = 646.
    delayRange.place (fromPanel ({ 400, 487, 138, 15 }), fromPanel ({ 400, 503, 138, 28 }));
    holdLoop.place (fromPanel ({ 592, 487, 108, 15 }), fromPanel ({ 628, 500, 36, 34 }));
}

void TapeSection::updateDelayRange (bool moveDelayIntoRange)
{
    const bool longMode = delayRange.button.getToggleState();
    // The range is set on every call, before the early return, so the knob always matches the
    // switch.
    knobs[0].slider.setNormalisableRange (DelayModeRange::forMode (longMode));

    if (! moveDelayIntoRange)
        return;

    auto* delay = parameters.getParameter (ParameterIds::delay);
    const float current = delay->convertFrom0to1 (delay->getValue());
    // A delay exactly at the boundary counts as off-side in both modes, and is set to the
    // boundary, which leaves it unchanged.
    const bool onModeSide = longMode ? current > DelayModeRange::modeBoundary
                                     : current < DelayModeRange::modeBoundary;
    // For example, switching to long with the delay below the boundary moves it up to the
    // boundary, while a delay already above it stays where it is.
    const float target = onModeSide ? current : (float) DelayModeRange::modeBoundary;

    // Begin, set and end bracket the move, so the host records it as a single gesture.
    delay->beginChangeGesture();
    delay->setValueNotifyingHost (delay->convertTo0to1 (target));
    delay->endChangeGesture();
}

void TapeSection::showHelpTexts (bool shown)
{
    for (auto& knob : knobs)
        knob.showHelpText (shown);

    holdLoop.showHelpText (shown);
    delayRange.showHelpText (shown);
}
