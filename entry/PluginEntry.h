#pragma once

class LoopwrightAudioProcessor;

namespace PluginEntry
{
// The processor createPluginFilter made last on the calling thread, handed
// over once (the next call returns null until it makes another). For a
// wrapper's entry point that must find the processor inside the instance the
// framework's wrapper builds around it: the wrapper creates the processor on
// the thread that asks for the instance, before it returns.
LoopwrightAudioProcessor* takeProcessorCreatedOnThisThread() noexcept;
}
