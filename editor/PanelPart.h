#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A drawn part of the front panel (a meter, the spring window, the deck, a
// section of controls), placed on the panel at its design position. It
// draws in the panel's own coordinates, the design's, so that what it draws
// lands on the same pixels as if the panel drew it itself, at any scale.
//
// What of a part never changes (a meter's face, the deck's tracks) it draws
// in paintStaticLayer, which the panel calls once per size and scale to make
// its cached face, under everything the parts draw as they move. A press on
// a part that takes no presses itself goes to the panel beneath it.
class PanelPart : public juce::Component
{
public:
    // Draws the part's unchanging layer, in panel coordinates. Nothing by
    // default.
    virtual void paintStaticLayer (juce::Graphics&) const {}

    // Leaves out of the clip of `g` (in panel coordinates) pixels that every
    // paint of this part covers with opaque paint before it draws anything
    // else there, so that the panel does not copy its face under them.
    // Nothing by default.
    virtual void excludeWhatItCovers (juce::Graphics&) const {}

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (auto* panel = getParentComponent())
            panel->mouseDown (event.getEventRelativeTo (panel));
    }

protected:
    // Moves the origin of `g` from this part's top-left corner to the
    // panel's.
    void usePanelCoordinates (juce::Graphics& g) const { g.setOrigin (-getPosition()); }

    // A point of this part in panel coordinates, and back.
    juce::Point<float> toPanel (juce::Point<float> local) const { return local + getPosition().toFloat(); }
    juce::Rectangle<int> fromPanel (juce::Rectangle<int> area) const { return area - getPosition(); }
};
