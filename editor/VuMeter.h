#pragma once

#include "editor/PanelPart.h"

#include <atomic>

// One of the two VU meters above the deck: a needle on a 36 dB scale showing
// a peak level of the processor ("IN" or "OUT"). The bezel, the face, its
// scale and legends never change and go into the panel's cached face; the
// needle and its pivot cap are drawn from the level at the moment of
// painting. The tick repaints the meter only when the needle has moved.
class VuMeter : public PanelPart,
                public juce::TooltipClient
{
public:
    // `meter`: the meter's 68 x 68 square on the panel; `level`: the linear
    // peak level it shows; `legend`: printed on the face; `helpText`: its
    // tooltip while help texts are on.
    VuMeter (juce::Rectangle<float> meter, const std::atomic<float>& level, juce::String legend, juce::String helpText);

    void paintStaticLayer (juce::Graphics&) const override;
    void paint (juce::Graphics&) override;

    // The meter's part of the 30 Hz tick.
    void advance();

    // The needle's angle for the level now, radians, (cos, sin) in screen
    // coordinates.
    float needleAngle() const;

    // Its help text answers inside the meter's square only (left and top
    // edges in, right and bottom out), and only while shown.
    bool hitTest (int x, int y) override;
    juce::String getTooltip() override;
    void showHelpText (bool shown) { helpTextShown = shown; }

    juce::Rectangle<float> getMeterBounds() const noexcept { return meter; }

private:
    juce::Rectangle<float> face() const;
    juce::Point<float> pivot() const;
    float scaleRadius() const;

    const juce::Rectangle<float> meter;
    const std::atomic<float>& level;
    const juce::String legend;
    const juce::String helpText;
    bool helpTextShown = true;
    float paintedAngle = 0.0f;   // the needle as last painted

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
