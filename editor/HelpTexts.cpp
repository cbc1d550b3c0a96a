// Help texts of the controls and of the drawn deck.

#include "editor/LoopwrightAudioProcessorEditor.h"

juce::String LoopwrightAudioProcessorEditor::getTooltip()
{
    return {};
}

void LoopwrightAudioProcessorEditor::setHelperMessagesEnabled (bool enabled)
{
    helperMessagesEnabled = enabled;
}
