#pragma once

// Keeps JUCE's windowing away from any X server. JUCE connects to $DISPLAY
// (or ":0.0" when it is unset) as soon as the first component exists, even
// when nothing is ever shown; a picture drawn off-screen would then depend on
// whichever server happens to run, and would die with it if it went away.
namespace OffscreenDisplay
{
    // Points DISPLAY at a name no X server can have, so JUCE runs without a
    // display. Call before the first component is created.
    void detachFromAnyDisplay();
}
