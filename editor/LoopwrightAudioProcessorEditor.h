#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Deck.h"
#include "editor/PanelSurface.h"
#include "editor/PatchBar.h"
#include "editor/ReelLfoSection.h"
#include "editor/SpringWindow.h"
#include "editor/TankSection.h"
#include "editor/TapeSection.h"
#include "editor/VuMeter.h"
#include "editor/RetroLookAndFeel.h"
#include "plugin/LoopwrightAudioProcessor.h"

#include <memory>
#include <utility>

// The front panel: a 760 x 782 panel at the size the user chose (75 % to
// 200 %, remembered in PanelSize's settings file), composed of its parts: the
// two VU meters, the drawn tape deck, the spring window, the tape, reel-LFO
// and tank sections of knobs, switches and lamps bound to the processor's
// parameters, and the patch bar, all on one PanelSurface. The editor paints
// their common face, places them, hands each its step of the 30 Hz tick,
// turns their help texts on or off and scales the surface; a right-click on
// the bare panel offers the "Panel size" menu. It lives on the message
// thread only.
//
// Members are declared in construction order; destruction runs in reverse,
// so every control dies before the look-and-feel it uses.
class LoopwrightAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Timer
{
public:
    // The controls' hardware look (RetroLookAndFeel.h), by the name the
    // panel has always given it.
    using RetroLookAndFeel = ::RetroLookAndFeel;

    explicit LoopwrightAudioProcessorEditor (LoopwrightAudioProcessor&);
    ~LoopwrightAudioProcessorEditor() override;

    void resized() override;
    void timerCallback() override;

    // The tape section's delay range (TapeSection.h), by the name the panel
    // has always given it.
    void updateDelayRange (bool moveDelayIntoRange) { tapeSection.updateDelayRange (moveDelayIntoRange); }

    // The patch bar's operations (PatchBar.h), by the names the panel has
    // always given them.
    void refreshPresetDisplay() { patchBar.refreshPresetDisplay(); }
    void navigatePreset (int direction) { patchBar.navigatePreset (direction); }
    void showSavePresetDialog() { patchBar.showSavePresetDialog(); }

    // The panel's size in percent of its design size (one of
    // PanelSize::choices): the surface is scaled to it and the editor takes
    // the scaled size. choosePanelSize also remembers it for every panel
    // opened from then on, as the "Panel size" menu does; when it cannot be
    // stored, the patch bar's label says so (once until a save succeeds)
    // and it holds for this session only.
    void setPanelSize (int percent);
    void choosePanelSize (int percent);
    int getPanelSize() const noexcept { return panelSize; }

    // The parts of the panel.
    PanelSurface& getPanelSurface() noexcept { return surface; }
    PatchBar& getPatchBar() noexcept { return patchBar; }
    VuMeter& getInputMeter() noexcept { return inputMeter; }
    VuMeter& getOutputMeter() noexcept { return outputMeter; }
    SpringWindow& getSpringWindow() noexcept { return springWindow; }
    Deck& getDeck() noexcept { return deck; }
    TapeSection& getTapeSection() noexcept { return tapeSection; }
    ReelLfoSection& getReelLfoSection() noexcept { return reelLfoSection; }
    TankSection& getTankSection() noexcept { return tankSection; }

    // Help texts on or off for every control and the drawn deck.
    void setHelperMessagesEnabled (bool enabled);
    bool areHelperMessagesEnabled() const noexcept { return helperMessagesEnabled; }

    // Draws every moving part directly, shape by shape, at every paint,
    // instead of from the pictures the deck and the spring window keep: the
    // reference those pictures are held to (the snapshot tool's --direct).
    void setDrawingDirectly (bool direct);

    // The deck's geometry (Deck.h), by the names the panel has always given
    // it.
    std::pair<juce::Rectangle<float>, juce::Rectangle<float>> getTapeHeadBounds() const { return deck.getTapeHeadBounds(); }
    juce::Point<float> getLoopIdlerCentre() const { return deck.getLoopIdlerCentre(); }

private:
    // The panel's face beneath the parts, never changing at one size and
    // scale: the panel, its screws and title plate, the parts' unchanging
    // layers and the tank panel, in that order (PanelPainting.cpp).
    void paintFace (juce::Graphics&) const;
    void pressOnBarePanel (const juce::MouseEvent&);
    void showPanelSizeMenu();

    LoopwrightAudioProcessor& audioProcessor;
    RetroLookAndFeel retroLookAndFeel;
    PanelSurface surface;

    VuMeter inputMeter { { 111.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.inputLevel, "IN",
                         "Input VU meter: shows the level entering the tape delay." };
    VuMeter outputMeter { { 581.0f, 23.0f, 68.0f, 68.0f }, audioProcessor.outputLevel, "OUT",
                          "Output VU meter: shows the processed level leaving the tape delay." };
    Deck deck { audioProcessor, { 140.0f, 94.0f, 480.0f, 158.0f } };
    SpringWindow springWindow { audioProcessor, { 174.0f, 580.0f, 534.0f, 48.0f } };

    TapeSection tapeSection { audioProcessor.parameters, retroLookAndFeel };
    ReelLfoSection reelLfoSection { audioProcessor.parameters, retroLookAndFeel, surface };
    TankSection tankSection { audioProcessor.parameters, retroLookAndFeel };
    PatchBar patchBar { audioProcessor, retroLookAndFeel };
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    int panelSize = 100;
    bool helperMessagesEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopwrightAudioProcessorEditor)
};
