/*
 * Builds a captioned on/off control. A ButtonAttachment binds the button to its parameter. Placing
 * puts the caption and button on the parent, then sizes the lamp's halo from the button's new
 * bounds. The button's state changes then repaint that halo's area on the parent.
 */
#include "editor/Toggle.h"

#include "editor/ControlHelpText.h"
#include "editor/PanelPlacement.h"
#include "editor/RetroDrawing.h"

Toggle::Toggle (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID,
                const juce::String& componentID, const PanelCaption& caption, juce::String text,
                juce::LookAndFeel& look)
    : helpText (std::move (text))
{
    setInterceptsMouseClicks (false, true);

    if (caption.text.isNotEmpty())
    {
        // The caption is shown only when it has text; otherwise the label stays unplaced and
        // hidden.
        caption.applyTo (label);
        addAndMakeVisible (label);
    }

    button.setComponentID (componentID);
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, parameterID, button);
    button.addListener (this);
}

Toggle::~Toggle()
{
    button.removeListener (this);
    // The attachment goes before the button gives up the look-and-feel. The look-and-feel is
    // cleared because it is passed in by reference and lives outside the toggle.
    attachment.reset();
    button.setLookAndFeel (nullptr);
}

void Toggle::place (juce::Rectangle<int> captionArea, juce::Rectangle<int> buttonArea)
{
    PanelPlacement::placeAround (*this, { { &label, captionArea }, { &button, buttonArea } });
    // The halo is measured after placing, since its reach depends on the button's new size.
    letTheHaloReachBeyond();
}

void Toggle::place (juce::Rectangle<int> buttonArea)
{
    PanelPlacement::placeAround (*this, { { &button, buttonArea } });
    letTheHaloReachBeyond();
}

void Toggle::letTheHaloReachBeyond()
{
    haloReach = RetroDrawing::haloReachBeyond (button.getComponentID(), button.getLocalBounds());
    setPaintingIsUnclipped (haloReach > 0);
    button.setPaintingIsUnclipped (haloReach > 0);
}

void Toggle::buttonStateChanged (juce::Button*)
{
    if (auto* parent = getParentComponent(); parent != nullptr && haloReach > 0)
        parent->repaint (button.getBounds().translated (getX(), getY()).expanded (haloReach));
}

void Toggle::showHelpText (bool shown)
{
    // An empty text hides the help.
    ControlHelpText::show (button, shown ? helpText : juce::String());
}
