#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Records the areas a component asks to have repainted, without changing how
// it paints: JUCE hands a component's repaints to its cached image before
// passing them on, so this stands in as one that caches nothing.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // Starts recording the repaints of `component`, which must be visible;
    // the component owns the recorder from then on.
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear();
        return *recorder;
    }

    // The areas asked for since the last clear, in the component's pixels.
    juce::RectangleList<int> areas;

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { areas.add (owner.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
    void releaseResources() override {}

private:
    explicit RepaintRecorder (juce::Component& component) : owner (component) {}

    juce::Component& owner;
};
