// The 30 Hz animation tick: reels, idler, brake, pluck, reel LFO and the
// spring window.

#include "editor/LoopwrightAudioProcessorEditor.h"

void LoopwrightAudioProcessorEditor::timerCallback()
{
    followPresetNameInState();
}
