#pragma once

#include "editor/CachedLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The panel itself at its design size, 760 x 782, carrying every part of
// the panel in the design's coordinates. The editor scales it as a whole to
// the user's panel size. It paints the panel's face (the panel and every
// part's unchanging layer) from a cache made once per size and screen
// scale, except where a part paints over it opaquely anyway, and takes the
// presses that land on the bare panel.
class PanelSurface : public juce::Component
{
public:
    static constexpr int designWidth = 760;
    static constexpr int designHeight = 782;

    PanelSurface();

    // Draws the face into the cache, in the panel's coordinates. The face
    // must cover every pixel with opaque paint.
    std::function<void (juce::Graphics&)> drawFace;

    // A press on the bare panel, or on a part that passes its presses on.
    std::function<void (const juce::MouseEvent&)> onPress;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    CachedLayer face { CachedLayer::Coverage::opaqueEverywhere };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelSurface)
};
