#include "editor/DriveQualityMenu.h"

#include "parameters/ParameterIds.h"

namespace
{
constexpr float standardQuality = 0.0f;
constexpr float hqQuality = 1.0f;
const juce::String hqMark = " HQ";
} // namespace

DriveQualityMenu::DriveQualityMenu (juce::AudioProcessorValueTreeState& parameters, KnobSlider& slider)
    : quality (*parameters.getParameter (ParameterIds::driveQuality))
{
    // The parameter's own texts, with the mark after them while HQ is on; a
    // typed value is read with or without the mark.
    auto valueToText = slider.textFromValueFunction;
    slider.textFromValueFunction = [this, valueToText] (double value)
    {
        const auto text = valueToText (value);
        return isHQ() ? text + hqMark : text;
    };

    auto textToValue = slider.valueFromTextFunction;
    slider.valueFromTextFunction = [textToValue] (const juce::String& text)
    {
        const auto typed = text.trim();
        return textToValue (typed.endsWithIgnoreCase (hqMark.trim()) ? typed.dropLastCharacters (hqMark.trim().length())
                                                                     : typed);
    };

    attachment = std::make_unique<juce::ParameterAttachment> (quality, [&slider] (float) { slider.updateText(); });
    attachment->sendInitialUpdate();

    // One gesture per choice, so hosts record the change.
    slider.setMenuEntries ({ { "HQ",
                               [this] { return isHQ(); },
                               [this] { attachment->setValueAsCompleteGesture (isHQ() ? standardQuality : hqQuality); } } });
}

// Read from the parameter itself: it holds the new value before any of its
// listeners, this panel's among them, hears of the change.
bool DriveQualityMenu::isHQ() const
{
    return quality.getValue() >= 0.5f;
}
