#include "tools/snapshot/PanelSnapshot.h"

#include "editor/LoopwrightAudioProcessorEditor.h"
#include "state/AtomicFile.h"
#include "tools/common/SharedOptionsApplier.h"

namespace PanelSnapshot
{
juce::Result render (const SnapshotOptions& options, juce::Image& picture)
{
    LoopwrightAudioProcessor processor;

    if (const auto applied = SharedOptionsApplier::apply (processor, options.shared); applied.failed())
        return applied;

    processor.inputLevel.store (options.inputLevel);
    processor.outputLevel.store (options.outputLevel);

    LoopwrightAudioProcessorEditor editor (processor);

    // The tick is driven by hand: no message loop runs here, so the editor's
    // own timer never fires.
    for (int tick = 0; tick < options.ticks; ++tick)
        editor.timerCallback();

    picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);
    return juce::Result::ok();
}

juce::Result writePng (const juce::Image& picture, const juce::File& file)
{
    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": the folder does not exist");

    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;

    if (! png.writeImageToStream (picture, encoded))
        return juce::Result::fail ("cannot write " + file.getFullPathName());

    if (! AtomicFile::replaceWithData (file, encoded.getMemoryBlock()))
        return juce::Result::fail ("cannot replace " + file.getFullPathName());

    return juce::Result::ok();
}
} // namespace PanelSnapshot
