#pragma once

// The scenes the panel's pictures are held to, as ombrevane-snapshot's
// options: the panel at rest, a patch with moved reels and heads, signal on
// the meters, the animation run on, the idler held, a span plucked, the tank
// off, the lamps lit, EXCITE at the top; each at scales 1, 1.5 and 2.

#include <juce_core/juce_core.h>

#include <vector>

namespace PanelScenes
{
inline const juce::File referenceFolder { juce::String (OMBREVANE_SOURCE_DIR) + "/tests/editor/reference" };

struct Scene
{
    const char* name;
    juce::StringArray args;   // ombrevane-snapshot's options, without the output
};

inline std::vector<Scene> scenes()
{
    const auto movedDeck = referenceFolder.getChildFile ("moved-deck.lwtp").getFullPathName();

    return {
        { "rest", {} },
        { "moved-deck", { "--patch", movedDeck } },
        { "levels", { "--levels", "0.4,0.7" } },
        { "ticks", { "--ticks", "45", "--levels", "0.2,0.5" } },
        { "held-idler", { "--hold-idler", "--ticks", "60" } },
        { "pluck", { "--pluck", "3,-0.6", "--ticks", "12" } },
        { "tank-off", { "--set", "reverbEnabled=0", "--levels", "0,0.8" } },
        { "lamps-lit", { "--set", "hold=1", "--set", "lfoInvert=1", "--set", "flutter=0.8", "--set", "lfoTarget=2",
                         "--ticks", "20" } },
        { "excite-high", { "--set", "reverbInput=1", "--levels", "0.9,1" } },
    };
}

inline constexpr float scales[] = { 1.0f, 1.5f, 2.0f };
} // namespace PanelScenes
