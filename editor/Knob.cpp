/*
 * Builds a knob from a KnobSlider and a caption label, binds the slider to its parameter, and lays
 * both out on the knob's parent.
 */
#include "editor/Knob.h"

#include "editor/PanelColours.h"
#include "editor/ControlHelpText.h"
#include "editor/PanelPlacement.h"

Knob::Knob (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
            const PanelCaption& caption, juce::String text, juce::LookAndFeel& look)
    : helpText (std::move (text))
{
    // Presses pass through the knob itself to its children.
    setInterceptsMouseClicks (false, true);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 92, 24);
    slider.setLookAndFeel (&look);
    slider.setColour (juce::Slider::textBoxTextColourId, PanelColours::knobValueText);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (slider);

    caption.applyTo (label);
    addAndMakeVisible (label);

    // Made after the slider is styled; from then on the attachment keeps the slider and the
    // parameter in step.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterID, slider);
}

Knob::~Knob()
{
    attachment.reset();
    // The slider stops pointing at a look-and-feel it does not own.
    slider.setLookAndFeel (nullptr);
}

void Knob::place (juce::Rectangle<int> captionArea, juce::Rectangle<int> dialArea)
{
    PanelPlacement::placeAround (*this, { { &label, captionArea }, { &slider, dialArea } });
}

void Knob::showHelpText (bool shown)
{
    // An empty string turns the slider's help text off.
    ControlHelpText::show (slider, shown ? helpText : juce::String());
}
