// The front panel as the composition of its parts: building it, placing the
// parts, the 30 Hz tick and the help-text switch.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/PanelSize.h"
#include "state/StateKeys.h"

#include <cmath>

namespace
{
constexpr int tooltipDelayMs = 650;
} // namespace

LoopwrightAudioProcessorEditor::LoopwrightAudioProcessorEditor (LoopwrightAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    audioProcessor.ensureFactoryPresets();

    surface.drawFace = [this] (juce::Graphics& g) { paintFace (g); };
    surface.onPress = [this] (const juce::MouseEvent& event) { pressOnBarePanel (event); };
    addAndMakeVisible (surface);

    for (juce::Component* part : std::initializer_list<juce::Component*> {
             &inputMeter, &outputMeter, &deck, &springWindow, &tapeSection, &reelLfoSection, &tankSection, &patchBar })
        surface.addAndMakeVisible (part);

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
    tapeSection.setTempo (audioProcessor.getTempo());
    addMouseListener (&patchBar.pressListener(), true);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    setHelperMessagesEnabled ((bool) audioProcessor.getPanelProperty (StateKeys::showHelperMessages, true));

    // The surface covers every pixel, so nothing behind the panel is painted
    // first.
    setOpaque (true);
    setPanelSize (PanelSize::load());
    startTimerHz (30);
}

LoopwrightAudioProcessorEditor::~LoopwrightAudioProcessorEditor()
{
    removeMouseListener (&patchBar.pressListener());
    tooltipWindow.reset();
}

// Where each part sits on the panel.
void LoopwrightAudioProcessorEditor::resized()
{
    patchBar.setBounds (214, 63, 331, 21);
    tapeSection.setBounds (28, 264, 704, 300);
    reelLfoSection.setBounds (62, 487, 306, 77);
    tankSection.setBounds (32, 568, 696, 176);
}

// The 30 Hz animation tick: each part of the panel takes its step and
// repaints itself if what it shows has changed.
void LoopwrightAudioProcessorEditor::timerCallback()
{
    patchBar.followPresetNameInState();
    tapeSection.setTempo (audioProcessor.getTempo());
    deck.advance();
    springWindow.advance (deck.getMotion().leftReelAngle);
    inputMeter.advance();
    outputMeter.advance();
}

// A press on the panel beside its parts and controls.
void LoopwrightAudioProcessorEditor::pressOnBarePanel (const juce::MouseEvent& event)
{
    deck.pressBeside();

    if (event.mods.isPopupMenu())
        showPanelSizeMenu();
}

void LoopwrightAudioProcessorEditor::showPanelSizeMenu()
{
    PanelSize::menu (panelSize).showMenuAsync (juce::PopupMenu::Options(),
                                               [editor = juce::Component::SafePointer<LoopwrightAudioProcessorEditor> (this)] (int chosen)
    {
        if (editor != nullptr && chosen != 0)
            editor->choosePanelSize (chosen);
    });
}

void LoopwrightAudioProcessorEditor::setPanelSize (int percent)
{
    panelSize = percent;
    const auto scale = (float) percent / 100.0f;
    surface.setTransform (juce::AffineTransform::scale (scale));

    // Whole pixels only: the surface's last half row at 75 % or 125 % is
    // left out rather than the panel showing what lies behind it.
    setSize ((int) std::floor ((float) PanelSurface::designWidth * scale),
             (int) std::floor ((float) PanelSurface::designHeight * scale));
}

void LoopwrightAudioProcessorEditor::choosePanelSize (int percent)
{
    setPanelSize (percent);

    // The size holds for this session whatever becomes of the file; the
    // user hears once that it will not last beyond it.
    if (PanelSize::save (percent) == PanelSize::SaveOutcome::notSaved)
        patchBar.showMessage (PanelSize::notSavedMessage);
}

void LoopwrightAudioProcessorEditor::setHelperMessagesEnabled (bool enabled)
{
    helperMessagesEnabled = enabled;
    audioProcessor.setPanelProperty (StateKeys::showHelperMessages, enabled);

    // The patch-bar buttons keep their tooltips whatever the switch says.
    tapeSection.showHelpTexts (enabled);
    reelLfoSection.showHelpTexts (enabled);
    tankSection.showHelpTexts (enabled);
    inputMeter.showHelpText (enabled);
    springWindow.showHelpText (enabled);
    deck.showHelpTexts (enabled);
    outputMeter.showHelpText (enabled);
}

void LoopwrightAudioProcessorEditor::setDrawingDirectly (bool direct)
{
    deck.setDrawingDirectly (direct);
    springWindow.setDrawingDirectly (direct);
    repaint();
}
