// The 30 Hz animation tick: each part of the panel takes its step and
// repaints itself if what it shows has changed.

#include "editor/LoopwrightAudioProcessorEditor.h"

void LoopwrightAudioProcessorEditor::timerCallback()
{
    patchBar.followPresetNameInState();
    deck.advance();
    springWindow.advance (deck.getMotion().leftReelAngle);
    inputMeter.advance();
    outputMeter.advance();
}

// A press on the panel beside its parts and controls.
void LoopwrightAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
    deck.pressBeside();
}
