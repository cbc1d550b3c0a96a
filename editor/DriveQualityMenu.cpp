// The Tape Drive Quality setting on the panel: an "HQ" entry in the
// SATURATION knob's menu, and " HQ" after the knob's value while it is on.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"

namespace
{
constexpr float standardQuality = 0.0f;
constexpr float hqQuality = 1.0f;
const juce::String hqMark = " HQ";
} // namespace

void LoopwrightAudioProcessorEditor::configureDriveQualityMenu()
{
    auto& slider = tapeKnobs[4].slider;

    // The parameter's own texts, with the mark after them while HQ is on; a
    // typed value is read with or without the mark.
    auto valueToText = slider.textFromValueFunction;
    slider.textFromValueFunction = [this, valueToText] (double value)
    {
        const auto text = valueToText (value);
        return isDriveQualityHQ() ? text + hqMark : text;
    };

    auto textToValue = slider.valueFromTextFunction;
    slider.valueFromTextFunction = [textToValue] (const juce::String& text)
    {
        const auto typed = text.trim();
        return textToValue (typed.endsWithIgnoreCase (hqMark.trim()) ? typed.dropLastCharacters (hqMark.trim().length())
                                                                     : typed);
    };

    auto* quality = audioProcessor.parameters.getParameter (ParameterIds::driveQuality);
    driveQualityAttachment = std::make_unique<juce::ParameterAttachment> (
        *quality, [&slider] (float) { slider.updateText(); });
    driveQualityAttachment->sendInitialUpdate();

    // One gesture per choice, so hosts record the change.
    slider.setMenuEntries ({ { "HQ",
                               [this] { return isDriveQualityHQ(); },
                               [this] { driveQualityAttachment->setValueAsCompleteGesture (
                                            isDriveQualityHQ() ? standardQuality : hqQuality); } } });
}

// Read from the parameter itself: it holds the new value before any of its
// listeners, this panel's among them, hears of the change.
bool LoopwrightAudioProcessorEditor::isDriveQualityHQ() const
{
    return audioProcessor.parameters.getParameter (ParameterIds::driveQuality)->getValue() >= 0.5f;
}
