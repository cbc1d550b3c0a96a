// Building and tearing down the front panel: every control with its caption
// and its binding to a parameter, the panel properties read from the state,
// and the delay-mode range of the TAPE LENGTH knob.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/DelayModeRange.h"
#include "editor/PanelColours.h"
#include "editor/PanelProperties.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"


namespace
{
struct KnobBinding
{
    const char* parameterID;
    const char* caption;
};

const KnobBinding tapeKnobBindings[] = {
    { ParameterIds::delay, "TAPE LENGTH" },  { ParameterIds::feedback, "REGEN" },
    { ParameterIds::mix, "MIX" },            { ParameterIds::tone, "TAPE TONE" },
    { ParameterIds::drive, "SATURATION" },   { ParameterIds::wow, "WOW DEPTH" },
    { ParameterIds::rate, "WOW RATE" },      { ParameterIds::tapeSpeed, "TAPE SPEED" },
};

const KnobBinding tankKnobBindings[] = {
    { ParameterIds::reverbSize, "TANK SIZE" },        { ParameterIds::reverbDamping, "DAMPING" },
    { ParameterIds::reverbPreDelay, "PRE-DELAY" },    { ParameterIds::reverbMix, "SPRING MIX" },
    { ParameterIds::reverbLevel, "LEVEL" },
};

constexpr int tooltipDelayMs = 650;

} // namespace

LoopwrightAudioProcessorEditor::LoopwrightAudioProcessorEditor (LoopwrightAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    audioProcessor.ensureFactoryPresets();

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);
    addAndMakeVisible (deck);
    addAndMakeVisible (springWindow);

    for (size_t i = 0; i < tapeKnobs.size(); ++i)
        configureKnob (tapeKnobs[i], tapeKnobBindings[i].parameterID, tapeKnobBindings[i].caption);

    configureKnob (reelLfoKnob, ParameterIds::flutter, "REEL LFO");
    reelLfoKnob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Without a number box, the depth shows in a popup while the knob is
    // dragged or the pointer rests on it.
    reelLfoKnob.slider.setPopupDisplayEnabled (true, true, this);

    configureToggle (reelLfoPushButton, "reelLfoPushButton", reelLfoAttachment, ParameterIds::lfoEnabled);

    configureCaption (lfoAssignLabel, "LFO ASSIGN", 10.0f, juce::Justification::centred);
    configureLfoTargetSwitch();

    configureCaption (invertLabel, "INVERT", 9.0f, juce::Justification::centredRight);
    configureToggle (invertLampButton, "invertLampButton", invertAttachment, ParameterIds::lfoInvert);

    configureKnob (exciteKnob, ParameterIds::reverbInput, "EXCITE");
    exciteKnob.slider.setComponentID ("reverbVectorControl");
    exciteKnob.slider.setSliderStyle (juce::Slider::LinearVertical);

    for (size_t i = 0; i < tankKnobs.size(); ++i)
        configureKnob (tankKnobs[i], tankKnobBindings[i].parameterID, tankKnobBindings[i].caption);

    configureCaption (holdLabel, "HOLD LOOP", 10.0f, juce::Justification::centred);
    configureToggle (holdLampButton, "holdLampButton", holdAttachment, ParameterIds::hold);

    configureCaption (delayRangeLabel, "DELAY RANGE", 11.0f, juce::Justification::centred);
    configureToggle (delayModeSwitch, "delayModeSwitch", delayModeAttachment, ParameterIds::delayMode);
    delayModeSwitch.onStateChange = [this] { updateDelayRange (true); };
    updateDelayRange (false);

    configureCaption (tankPowerLabel, "TANK POWER", 10.0f, juce::Justification::centred);
    configureToggle (reverbPowerSwitch, "reverbPowerSwitch", reverbPowerAttachment, ParameterIds::reverbEnabled);

    configureCaption (tankRangeLabel, "TANK RANGE", 10.0f, juce::Justification::centred);
    configureToggle (reverbRangeSwitch, "reverbRangeSwitch", reverbRangeAttachment, ParameterIds::reverbRange);

    addAndMakeVisible (patchBar);
    patchBar.onPatchLoaded = [this]
    {
        updateDelayRange (false);

        // The deck takes the patch's reels and head pair at once, so it shows
        // what the next save writes.
        deck.readDeckOffsets();
        setHelperMessagesEnabled ((bool) audioProcessor.getPanelProperty (StateKeys::showHelperMessages, true));
        repaint();
    };
    patchBar.refreshPresetDisplay();
    addMouseListener (&patchBar.pressListener(), true);

    readPanelStateProperties();

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    setHelperMessagesEnabled (helperMessagesEnabled);

    // paint() fills every pixel, so nothing behind the panel is painted first.
    setOpaque (true);
    setSize (760, 782);
    startTimerHz (30);
}

LoopwrightAudioProcessorEditor::~LoopwrightAudioProcessorEditor()
{
    removeMouseListener (&patchBar.pressListener());
    tooltipWindow.reset();

    for (auto* control : controlsWithRetroLook())
        control->setLookAndFeel (nullptr);
}

void LoopwrightAudioProcessorEditor::configureKnob (Knob& knob, const juce::String& parameterID,
                                                    const juce::String& caption)
{
    auto& slider = knob.slider;
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 92, 24);
    slider.setLookAndFeel (&retroLookAndFeel);
    slider.setColour (juce::Slider::textBoxTextColourId, PanelColours::knobValueText);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (slider);

    configureCaption (knob.label, caption, 12.0f, juce::Justification::centred);

    knob.attachment = std::make_unique<SliderAttachment> (audioProcessor.parameters, parameterID, slider);
}

void LoopwrightAudioProcessorEditor::configureCaption (juce::Label& label, const juce::String& text,
                                                       float fontHeight, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (juce::Font (fontHeight, juce::Font::bold));
    label.setColour (juce::Label::textColourId, PanelColours::caption);
    addAndMakeVisible (label);
}

void LoopwrightAudioProcessorEditor::configureToggle (juce::ToggleButton& button, const juce::String& id,
                                                      std::unique_ptr<ButtonAttachment>& attachment,
                                                      const juce::String& parameterID)
{
    button.setComponentID (id);
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&retroLookAndFeel);
    addAndMakeVisible (button);
    attachment = std::make_unique<ButtonAttachment> (audioProcessor.parameters, parameterID, button);
}

void LoopwrightAudioProcessorEditor::configureLfoTargetSwitch()
{
    lfoTargetSwitch.setComponentID ("lfoTargetSwitch");
    lfoTargetSwitch.setSliderStyle (juce::Slider::LinearHorizontal);
    lfoTargetSwitch.setRange (0.0, 2.0, 1.0);
    lfoTargetSwitch.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    lfoTargetSwitch.setLookAndFeel (&retroLookAndFeel);
    addAndMakeVisible (lfoTargetSwitch);
    lfoTargetAttachment = std::make_unique<SliderAttachment> (audioProcessor.parameters,
                                                              ParameterIds::lfoTarget, lfoTargetSwitch);
}

void LoopwrightAudioProcessorEditor::readPanelStateProperties()
{
    helperMessagesEnabled = (bool) audioProcessor.getPanelProperty (StateKeys::showHelperMessages, true);
}

void LoopwrightAudioProcessorEditor::updateDelayRange (bool moveDelayIntoRange)
{
    const bool longMode = delayModeSwitch.getToggleState();
    tapeKnobs[0].slider.setNormalisableRange (DelayModeRange::forMode (longMode));

    if (! moveDelayIntoRange)
        return;

    auto* delay = audioProcessor.parameters.getParameter (ParameterIds::delay);
    const float current = delay->convertFrom0to1 (delay->getValue());
    const bool onModeSide = longMode ? current > DelayModeRange::modeBoundary
                                     : current < DelayModeRange::modeBoundary;
    const float target = onModeSide ? current : (float) DelayModeRange::modeBoundary;

    delay->beginChangeGesture();
    delay->setValueNotifyingHost (delay->convertTo0to1 (target));
    delay->endChangeGesture();
}

std::array<juce::Component*, 22> LoopwrightAudioProcessorEditor::controlsWithRetroLook()
{
    std::array<juce::Component*, 22> controls {};
    size_t n = 0;

    for (auto& knob : tapeKnobs)
        controls[n++] = &knob.slider;

    controls[n++] = &reelLfoKnob.slider;
    controls[n++] = &exciteKnob.slider;

    for (auto& knob : tankKnobs)
        controls[n++] = &knob.slider;

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &reelLfoPushButton, &lfoTargetSwitch, &invertLampButton, &holdLampButton, &delayModeSwitch,
             &reverbPowerSwitch, &reverbRangeSwitch })
        controls[n++] = c;

    jassert (n == controls.size());
    return controls;
}
