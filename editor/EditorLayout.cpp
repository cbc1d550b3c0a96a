// Where everything sits on the fixed 760 x 782 panel.

#include "editor/LoopwrightAudioProcessorEditor.h"

namespace
{
// The tape knobs stand in two rows of four columns spanning x = 28 to
// width - 28: each column has its caption line and, below it, the knob inset
// by 4 px at each side.
constexpr int tapeRowMargin = 28;
constexpr int tapeCaptionHeight = 22;
constexpr int tapeKnobTopGap = 26;     // caption top to knob top
constexpr int tapeKnobHeight = 79;
constexpr int tapeKnobInset = 4;
constexpr int tapeRowTops[] = { 264, 373 };

// Below the tank panel's top 62 px (the spring window) and right of its
// 120 px switch strip, EXCITE and the five tank knobs share the width.
constexpr int tankCaptionHeight = 18;
constexpr int tankControlInset = 3;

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

void LoopwrightAudioProcessorEditor::resized()
{
    tankPanelBounds = { 32.0f, 568.0f, 696.0f, 176.0f };
    springWindowBounds = { 174.0f, 580.0f, 534.0f, 48.0f };

    patchBar.setBounds (214, 63, 331, 21);

    layOutTapeKnobs();

    reelLfoKnob.label.setBounds (62, 487, 108, 15);
    reelLfoKnob.slider.setBounds (74, 498, 84, 56);
    reelLfoPushButton.setBounds (107, 517, 18, 18);   // on the knob's centre (116, 526)

    lfoAssignLabel.setBounds (239, 487, 108, 15);
    lfoTargetSwitch.setBounds (218, 500, 150, 38);
    invertLabel.setBounds (246, 540, 58, 18);
    invertLampButton.setBounds (307, 536, 30, 28);

    delayRangeLabel.setBounds (400, 487, 138, 15);
    delayModeSwitch.setBounds (400, 503, 138, 28);
    holdLabel.setBounds (592, 487, 108, 15);
    holdLampButton.setBounds (628, 500, 36, 34);

    tankPowerLabel.setBounds (54, 634, 108, 16);
    reverbPowerSwitch.setBounds (48, 648, 120, 28);
    tankRangeLabel.setBounds (54, 680, 108, 16);
    reverbRangeSwitch.setBounds (48, 694, 120, 28);

    layOutTankSection();
}

void LoopwrightAudioProcessorEditor::layOutTapeKnobs()
{
    for (size_t row = 0; row < 2; ++row)
    {
        const juce::Rectangle<int> rowArea (tapeRowMargin, tapeRowTops[row],
                                            getWidth() - 2 * tapeRowMargin, tapeCaptionHeight);
        const auto columns = splitIntoFourColumns (rowArea);

        for (size_t column = 0; column < columns.size(); ++column)
        {
            auto& knob = tapeKnobs[row * columns.size() + column];
            const auto caption = columns[column];
            knob.label.setBounds (caption);
            knob.slider.setBounds (caption.reduced (tapeKnobInset, 0)
                                       .withY (caption.getY() + tapeKnobTopGap)
                                       .withHeight (tapeKnobHeight));
        }
    }
}

void LoopwrightAudioProcessorEditor::layOutTankSection()
{
    auto area = tankPanelBounds.toNearestInt().reduced (20, 4);
    area.removeFromTop (62);
    area.removeFromLeft (120);

    const auto placeColumn = [] (Knob& knob, juce::Rectangle<int> column)
    {
        knob.label.setBounds (column.removeFromTop (tankCaptionHeight));
        knob.slider.setBounds (column.reduced (tankControlInset, 0));
    };

    placeColumn (exciteKnob, area.removeFromLeft (area.getWidth() / 3));

    const int divisors[] = { 5, 4, 3, 2 };

    for (size_t i = 0; i < tankKnobs.size(); ++i)
    {
        const auto column = i < std::size (divisors) ? area.removeFromLeft (area.getWidth() / divisors[i]) : area;
        placeColumn (tankKnobs[i], column);
    }
}
