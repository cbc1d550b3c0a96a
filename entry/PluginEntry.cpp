// Where the plug-in wrappers and the desktop application enter the product:
// the processor for a host, and the panel for a processor. The one place
// that knows the processor and its editor together, so that the editor can
// depend on the processor without the processor depending on the editor.

#include "entry/PluginEntry.h"
#include "editor/LoopwrightAudioProcessorEditor.h"
#include "plugin/LoopwrightAudioProcessor.h"

#include <utility>

namespace
{
thread_local LoopwrightAudioProcessor* lastCreatedOnThisThread = nullptr;
}

juce::AudioProcessorEditor* LoopwrightAudioProcessor::createEditor()
{
    return new LoopwrightAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new LoopwrightAudioProcessor();
    lastCreatedOnThisThread = processor;
    return processor;
}

LoopwrightAudioProcessor* PluginEntry::takeProcessorCreatedOnThisThread() noexcept
{
    return std::exchange (lastCreatedOnThisThread, nullptr);
}
