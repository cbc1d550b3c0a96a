#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/DeckGeometry.h"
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
                                       public juce::TooltipClient,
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
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;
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

    // Help texts on or off for every control and the drawn deck.
    void setHelperMessagesEnabled (bool enabled);

    // Sets the delay from the current reel spread, relative to the spread and
    // the delay at the press of a reel drag.
    void updateDelayFromReelSpread();

    // Deck geometry at this moment (DeckGeometry.h, EditorDeckGeometry.cpp):
    // painting, the deck gestures and the deck tooltips all place the deck
    // through these, so every part is hit where it is drawn.
    DeckGeometry::DeckState getDeckState() const;
    std::pair<juce::Rectangle<float>, juce::Rectangle<float>> getTapeHeadBounds() const;   // record, playback
    juce::Point<float> getLoopIdlerCentre() const;
    juce::Point<float> leftReelCentre() const;
    juce::Point<float> rightReelCentre() const;

    // One tape reel as the deck shows it, turned by `angle` (radians): a dark
    // rim 4 px outside `radius`, the flange, three windows and the hub. It
    // needs nothing of an editor, so the application's icon is drawn with it.
    static void drawTapeReel (juce::Graphics&, juce::Point<float> centre, float radius, float angle);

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
    void readDeckOffsets();
    std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> controlHelpTexts();
    // The deck's help text at a point in editor pixels; empty off the deck
    // elements and while helper messages are off.
    juce::String deckTooltipAt (juce::Point<float> position) const;

    // Painting the deck and the instruments (DeckPainting.cpp, MeterPainting.cpp).
    void drawTapeHead (juce::Graphics&, juce::Rectangle<float> bounds, bool isPlaybackHead) const;
    void layOutTapeKnobs();
    void layOutTankSection();
    std::array<juce::Component*, 22> controlsWithRetroLook();

    // Deck gestures (DeckGestures.cpp).
    void startHeadDrag (int head, float mouseX);
    void startReelDrag (int reel, float mouseX);
    void startTapePluck (int span, float mouseY);
    void dragHead (float mouseX);
    void dragReel (float mouseX);
    void releaseDeck();
    void beginDeckGesture();
    void endDeckGesture();
    void setDelayInModeRange (float delayNorm);
    void repaintDeckRegion();

    // Animation tick (AnimationTick.cpp).
    void readReelOffsetsFromState();
    void advanceTapeBrake();
    void advanceTapePluck();
    void advanceReelLfo();
    void repaintAnimatedRegions();
    void repaintAround (juce::Rectangle<float> area, int marginX, int marginY);
    float rawParameterValue (const char* parameterID) const;

    LoopwrightAudioProcessor& audioProcessor;
    RetroLookAndFeel retroLookAndFeel;

    VuMeter inputMeter { { 111.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.inputLevel, "IN",
                         "Input VU meter: shows the level entering the tape delay." };
    VuMeter outputMeter { { 581.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.outputLevel, "OUT",
                          "Output VU meter: shows the processed level leaving the tape delay." };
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
    juce::Rectangle<float> deckBounds;
    juce::Rectangle<float> tankPanelBounds;
    juce::Rectangle<float> springWindowBounds;

    // Deck gesture state: 0 none, 1 left reel / record head, 2 right reel /
    // playback head; tape spans 1 to 5.
    int draggedReel = 0;
    int draggedHead = 0;
    int grabbedTapeSpan = 0;
    float dragStartX = 0.0f;
    float dragStartReelOffset = 0.0f;
    float dragStartHeadCenter = 0.0f;
    float dragStartHeadSpacing = 0.0f;
    float dragStartReelSpread = 0.5f;
    float dragStartDelayNorm = 0.0f;

    // User displacements of the reels and the head pair, in pixels.
    float leftReelOffset = 0.0f;
    float rightReelOffset = 0.0f;
    float headCenterOffset = 0.0f;

    // Animation state advanced by the 30 Hz tick.
    float leftReelLfoOffset = 0.0f;
    float rightReelLfoOffset = 0.0f;
    float lfoPhase = 0.0f;
    float tapeWobblePhase = 0.0f;
    float tapeSpeedNorm = 1.0f;
    float leftReelAngle = 0.0f;
    float rightReelAngle = 0.0f;
    float idlerAngle = 0.0f;
    float brakeAmount = 0.0f;
    bool brakeHeld = false;
    float tapePluck = 0.0f;
    float pluckVelocity = 0.0f;
    float pluckTarget = 0.0f;
    float pluckAnchorY = 0.0f;
    bool pluckHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopwrightAudioProcessorEditor)
};
