#include "tools/snapshot/PanelSnapshot.h"

#include "editor/DeckGestureLaws.h"
#include "editor/DeckHitTest.h"
#include "editor/LoopwrightAudioProcessorEditor.h"
#include "io/AtomicFile.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/snapshot/EditorMouse.h"

#include <optional>

namespace
{
// A point of tape span `span` where a press takes hold of that span and not
// of a head, reel or the idler drawn over it: its middle if possible, else
// the nearest point towards either end that is free.
std::optional<juce::Point<float>> grabPointOnTapeSpan (const Deck& tapeDeck, int span)
{
    const auto deck = tapeDeck.getDeckState();

    for (int step = 0; step <= 8; ++step)
    {
        for (const float side : { 1.0f, -1.0f })
        {
            const auto point = DeckGeometry::pointAlongTapeSpan (deck, span, 0.5f + side * 0.05f * (float) step);
            const auto hit = DeckHitTest::find (deck, point);

            if (hit.part == DeckHitTest::Part::tapeSpan && hit.tapeSpan == span)
                return point;
        }
    }

    return std::nullopt;
}

// Holds the idler or a tape span with the pointer, as the options ask.
juce::Result pressDeck (const SnapshotOptions& options, const Deck& deck, EditorMouse& mouse)
{
    if (options.holdIdler)
    {
        mouse.press (deck.getLoopIdlerCentre());
        return juce::Result::ok();
    }

    if (options.pluckSpan == 0)
        return juce::Result::ok();

    const auto point = grabPointOnTapeSpan (deck, options.pluckSpan);

    if (! point.has_value())
        return juce::Result::fail ("tape span " + juce::String (options.pluckSpan)
                                   + " cannot be grabbed here: the heads, a reel or the idler cover all of it");

    mouse.press (*point);
    mouse.dragBy (0.0f, options.pluckPull * DeckGestureLaws::pluckPullForFull);
    return juce::Result::ok();
}
} // namespace

namespace PanelSnapshot
{
juce::Result render (const SnapshotOptions& options, juce::Image& picture)
{
    LoopwrightAudioProcessor processor;

    if (const auto applied = SharedOptionsApplier::apply (processor, options.shared); applied.failed())
        return applied;

    processor.inputLevel.store (options.inputLevel);
    processor.outputLevel.store (options.outputLevel);

    // The panel at its design size whatever size the user has chosen for
    // it: the picture's size is the scale option's alone.
    LoopwrightAudioProcessorEditor editor (processor);
    editor.setPanelSize (100);
    auto& deck = editor.getDeck();
    EditorMouse mouse (deck, deck.getPosition());

    if (const auto pressed = pressDeck (options, deck, mouse); pressed.failed())
        return pressed;

    editor.setDrawingDirectly (options.direct);

    // The tick is driven by hand: no message loop runs here, so the editor's
    // own timer never fires. The application paints the panel at every
    // tick; the paint before the last tick leaves what the panel keeps from
    // one paint to the next (a spring that held its shape), so the picture
    // is the one the application shows.
    for (int tick = 0; tick < options.ticks; ++tick)
    {
        if (tick == options.ticks - 1)
            editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);

        editor.timerCallback();
    }

    picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);

    if (options.holdIdler || options.pluckSpan != 0)
        mouse.release();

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

    return AtomicFile::replaceWithData (file, encoded.getMemoryBlock());
}
} // namespace PanelSnapshot
