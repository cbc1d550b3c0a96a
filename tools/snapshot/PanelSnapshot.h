#pragma once

#include "tools/snapshot/SnapshotOptions.h"

#include <juce_graphics/juce_graphics.h>

// Draws the front panel into an image without opening a window: builds a
// processor, applies the chosen state, patch and settings, builds the editor
// on it, sets the meter levels and runs the animation tick. Must run on the
// JUCE message thread.
namespace PanelSnapshot
{
    juce::Result render (const SnapshotOptions& options, juce::Image& picture);

    // Writes `picture` as a PNG. The file is replaced only once the whole
    // picture has been written, so a failed write leaves an older file whole.
    juce::Result writePng (const juce::Image& picture, const juce::File& file);
}
