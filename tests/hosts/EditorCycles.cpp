/*
 * Opens and closes the plug-in's editor cycles times on this thread, while an AudioThread keeps
 * calling processBlock on the same instance from its own std::thread. Each cycle puts a fresh
 * editor in a desktop window and pumps the message loop for 300 ms. It checks that the editor is
 * 760 x 782 and showing, tears it down, pumps 50 ms more and checks that the plug-in reports no
 * active editor. The exit status is 0 only when every cycle passed, at least one block ran and no
 * sample was non-finite.
 */
#include "EditorCycles.h"
#include "HostAudio.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
// Processes blocks of noise until stopped, counting bad samples.
class AudioThread
{
public:
    // thread is declared last, so keepGoing and the counters are initialised before run starts on
    // the new thread.
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        // The loop sees the flag at its next check; join waits for the block in progress to
        // finish.
        keepGoing = false;
        thread.join();
    }

    int blocks() const { return processed.load(); }
    int nonFinite() const { return bad.load(); }

private:
    void run()
    {
        // One fixed input with seed 5, copied afresh each pass because processBlock works in
        // place.
        const auto input = HostAudio::noise (2, 256, 0.5f, 5);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;

        while (keepGoing)
        {
            block.makeCopyOf (input, true);
            plugin.processBlock (block, midi);
            bad += HostAudio::countNonFinite (block);
            ++processed;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> keepGoing { true };
    std::atomic<int> processed { 0 }, bad { 0 };
    std::thread thread;
};

bool openAndCloseOnce (juce::AudioPluginInstance& plugin, int cycle)
{
    // The unique_ptr owns the editor, so it is deleted at reset below.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

    if (editor == nullptr)
    {
        std::printf ("cycle %d: the plug-in gave no editor\n", cycle);
        return false;
    }

    juce::Component window;
    window.setOpaque (true);
    window.addAndMakeVisible (*editor);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    const auto size = editor->getBounds();
    std::printf ("cycle %d: editor %d x %d, on screen %d\n", cycle, size.getWidth(), size.getHeight(), (int) editor->isShowing());

    const bool ok = size.getWidth() == 760 && size.getHeight() == 782 && editor->isShowing();

    // Detached before deletion, so the window never holds a pointer to a deleted child.
    window.removeChildComponent (editor.get());
    editor.reset();
    window.removeFromDesktop();
    // Lets messages queued by the teardown run before the active-editor check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    return ok && plugin.getActiveEditor() == nullptr;
}
} // namespace

namespace EditorCycles
{
int run (const juce::String& formatName)
{
    const auto kind = formatName == toString (PluginKind::lv2) ? PluginKind::lv2 : PluginKind::vst3;
    auto plugin = HostedPluginLoader::instance().create (kind);

    if (plugin == nullptr || ! prepareHosted (*plugin, 48000.0, 256))
    {
        std::printf ("the %s plug-in did not load\n", formatName.toRawUTF8());
        return 2;
    }

    bool allOk = true;
    int blocks = 0, nonFinite = 0;

    {
        AudioThread audio (*plugin);

        for (int cycle = 0; cycle < cycles; ++cycle)
            allOk = openAndCloseOnce (*plugin, cycle) && allOk;

        // Sampled while the thread still runs; the destructor at the end of this scope stops and
        // joins it.
        blocks = audio.blocks();
        nonFinite = audio.nonFinite();
    }

    std::printf ("audio: %d blocks, %d non-finite samples\n", blocks, nonFinite);
    plugin->releaseResources();
    plugin.reset();
    std::fflush (stdout);
    return allOk && blocks > 0 && nonFinite == 0 ? 0 : 1;
}
} // namespace EditorCycles
