// The patch bar: the current patch name, stepping through the patch folder
// and saving the panel as a named patch.

#include "editor/LoopwrightAudioProcessorEditor.h"

void LoopwrightAudioProcessorEditor::refreshPresetDisplay()
{
    presetFiles = audioProcessor.getPresetFiles();
    presetLabel.setText ("PATCH  -  " + audioProcessor.getCurrentPresetName().toUpperCase(),
                         juce::dontSendNotification);

    const bool anyPatches = ! presetFiles.isEmpty();
    presetPrevButton.setEnabled (anyPatches);
    presetNextButton.setEnabled (anyPatches);
}

void LoopwrightAudioProcessorEditor::navigatePreset (int) {}

void LoopwrightAudioProcessorEditor::showSavePresetDialog() {}
