// Mouse gestures on the drawn deck: braking the idler, dragging heads and
// reels, plucking the tape.

#include "editor/LoopwrightAudioProcessorEditor.h"

void LoopwrightAudioProcessorEditor::mouseDown (const juce::MouseEvent&) {}

void LoopwrightAudioProcessorEditor::mouseDrag (const juce::MouseEvent&) {}

void LoopwrightAudioProcessorEditor::mouseUp (const juce::MouseEvent&) {}
