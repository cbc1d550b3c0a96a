// Where the plug-in wrappers and the desktop application enter the product:
// the processor for a host, and the panel for a processor. The one place
// that knows the processor and its editor together, so that the editor can
// depend on the processor without the processor depending on the editor.

#include "editor/LoopwrightAudioProcessorEditor.h"
#include "plugin/LoopwrightAudioProcessor.h"

juce::AudioProcessorEditor* LoopwrightAudioProcessor::createEditor()
{
    return new LoopwrightAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LoopwrightAudioProcessor();
}
