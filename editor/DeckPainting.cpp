// The panel background and the drawn tape deck, meters and spring window.
// Knobs, switches and lamps are child components drawn on top of this by
// RetroLookAndFeel.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/PanelColours.h"

void LoopwrightAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (PanelColours::windowBackground);
}
