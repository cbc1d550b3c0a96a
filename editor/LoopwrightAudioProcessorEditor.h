#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Deck.h"
#include "editor/PatchBar.h"
#include "editor/SpringWindow.h"
#include "editor/VuMeter.h"
#include "editor/RetroLookAndFeel.h"
#include "plugin/LoopwrightAudioProcessor.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The front panel: a fixed 760 x 782 editor with the drawn tape deck, the
// knobs, switches and lamps bound to the processor's parameters, and the
// patch bar. It lives on the message thread only.
//
// Members are declared in construction order; destruction runs in reverse,
// so every attachment dies before its control and every control before the
// look-and-feel it uses.
class LoopwrightAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Timer
{
public:
    // The controls' hardware look (RetroLookAndFeel.h), by the name the
    // panel has always given it.
    using RetroLookAndFeel = ::RetroLookAndFeel;

    // One parameter control with its caption. The attachment is created last
    // and destroyed first.
    struct Knob
    {
        juce::Slider slider;
        juce::Label label;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    explicit LoopwrightAudioProcessorEditor (LoopwrightAudioProcessor&);
    ~LoopwrightAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Gives the TAPE LENGTH knob the range of the current delay mode and, when
    // asked, moves the delay parameter onto that mode's side of 2 s.
    void updateDelayRange (bool moveDelayIntoRange);

    // The patch bar's operations (PatchBar.h), by the names the panel has
    // always given them.
    void refreshPresetDisplay() { patchBar.refreshPresetDisplay(); }
    void navigatePreset (int direction) { patchBar.navigatePreset (direction); }
    void showSavePresetDialog() { patchBar.showSavePresetDialog(); }

    // The parts of the panel.
    PatchBar& getPatchBar() noexcept { return patchBar; }
    VuMeter& getInputMeter() noexcept { return inputMeter; }
    VuMeter& getOutputMeter() noexcept { return outputMeter; }
    SpringWindow& getSpringWindow() noexcept { return springWindow; }
    Deck& getDeck() noexcept { return deck; }

    // Help texts on or off for every control and the drawn deck.
    void setHelperMessagesEnabled (bool enabled);

    // The deck's geometry (Deck.h), by the names the panel has always given
    // it.
    std::pair<juce::Rectangle<float>, juce::Rectangle<float>> getTapeHeadBounds() const { return deck.getTapeHeadBounds(); }
    juce::Point<float> getLoopIdlerCentre() const { return deck.getLoopIdlerCentre(); }

private:
    friend struct EditorInternals;   // white-box access for the editor tests

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void configureKnob (Knob& knob, const juce::String& parameterID, const juce::String& caption);
    void configureCaption (juce::Label& label, const juce::String& text, float fontHeight,
                           juce::Justification justification);
    void configureToggle (juce::ToggleButton& button, const juce::String& id,
                          std::unique_ptr<ButtonAttachment>& attachment, const juce::String& parameterID);
    void configureLfoTargetSwitch();
    void readPanelStateProperties();
    std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> controlHelpTexts();
    void layOutTapeKnobs();
    void layOutTankSection();
    std::array<juce::Component*, 22> controlsWithRetroLook();

    LoopwrightAudioProcessor& audioProcessor;
    RetroLookAndFeel retroLookAndFeel;

    VuMeter inputMeter { { 111.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.inputLevel, "IN",
                         "Input VU meter: shows the level entering the tape delay." };
    VuMeter outputMeter { { 581.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.outputLevel, "OUT",
                          "Output VU meter: shows the processed level leaving the tape delay." };
    Deck deck { audioProcessor, { 140.0f, 94.0f, 480.0f, 158.0f } };
    SpringWindow springWindow { audioProcessor, { 174.0f, 580.0f, 534.0f, 48.0f } };

    std::array<Knob, 8> tapeKnobs;
    Knob reelLfoKnob;
    juce::ToggleButton reelLfoPushButton;
    std::unique_ptr<ButtonAttachment> reelLfoAttachment;
    juce::Label lfoAssignLabel;
    juce::Slider lfoTargetSwitch;
    std::unique_ptr<SliderAttachment> lfoTargetAttachment;
    juce::Label invertLabel;
    juce::ToggleButton invertLampButton;
    std::unique_ptr<ButtonAttachment> invertAttachment;
    Knob exciteKnob;
    std::array<Knob, 5> tankKnobs;
    juce::Label holdLabel;
    juce::ToggleButton holdLampButton;
    std::unique_ptr<ButtonAttachment> holdAttachment;
    juce::Label delayRangeLabel;
    juce::ToggleButton delayModeSwitch;
    std::unique_ptr<ButtonAttachment> delayModeAttachment;
    juce::Label tankPowerLabel;
    juce::ToggleButton reverbPowerSwitch;
    std::unique_ptr<ButtonAttachment> reverbPowerAttachment;
    juce::Label tankRangeLabel;
    juce::ToggleButton reverbRangeSwitch;
    std::unique_ptr<ButtonAttachment> reverbRangeAttachment;
    PatchBar patchBar { audioProcessor, retroLookAndFeel };
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    bool helperMessagesEnabled = true;

    // Fixed panel regions, set by resized().
    juce::Rectangle<float> tankPanelBounds;
    juce::Rectangle<float> springWindowBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopwrightAudioProcessorEditor)
};
