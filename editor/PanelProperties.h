#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

// Reading the panel's properties from the processor's state tree.
namespace PanelProperties
{
    // A deck offset in pixels ("leftReelOffset", "rightReelOffset",
    // "headCenterOffset"): `whenAbsent` when the state has none, 0 (home)
    // when what it holds is not a finite number (a damaged state or patch).
    float readOffset (const LoopwrightAudioProcessor&, const juce::Identifier& key, float whenAbsent);
}
