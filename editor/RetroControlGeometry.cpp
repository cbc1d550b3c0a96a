/*
 * Computes where the switches' parts sit from plain rectangles, drawing nothing. The fixed sizes
 * below set legend widths, track heights, lever travel and margins. Each function derives its
 * rectangles only from the area and state it is given.
 */
#include "editor/RetroControlGeometry.h"

#include <cmath>

namespace RetroControlGeometry
{
namespace
{
constexpr float legendMaxWidth = 40.0f;
constexpr float switchTrackHeight = 13.0f;
constexpr float leverHalfWidth = 9.0f;
constexpr float selectorTrackHeight = 9.0f;
constexpr float selectorLegendMaxHeight = 11.0f;
constexpr float selectorSideMargin = 14.0f;
constexpr float selectorEndInset = 5.0f;
} // namespace

juce::Rectangle<float> toggleArea (juce::Rectangle<int> localBounds)
{
    return localBounds.toFloat().reduced (1.0f);
}

SlideSwitch slideSwitch (juce::Rectangle<float> area, bool on, bool down)
{
    SlideSwitch s;
    // The left legend takes up to 40 px first, and the right one up to 40 of what remains. For a
    // 120 px area both get 40 and the track gets the middle 40 less 1 px at each end: 38 px.
    const float lw = juce::jmin (area.getWidth(), legendMaxWidth);
    const float rw = juce::jmin (area.getWidth() - lw, legendMaxWidth);
    s.leftLegend = { area.getX(), area.getY(), lw, area.getHeight() };
    s.rightLegend = { area.getRight() - rw, area.getY(), rw, area.getHeight() };

    const float between = area.getWidth() - lw - rw;
    // The track is vertically centred in the area at 13 px high.
    s.track = { area.getX() + lw + 1.0f, area.getCentreY() - switchTrackHeight / 2.0f,
                between - 2.0f, switchTrackHeight };

    // The lever stops 9 px, half the cap's 18 px width, from the track's end, so the cap never
    // overhangs it.
    const float leverX = on ? s.track.getRight() - leverHalfWidth : s.track.getX() + leverHalfWidth;
    s.leverCentre = { leverX, s.track.getY() + switchTrackHeight / 2.0f + (down ? 1.0f : 0.0f) };
    return s;
}

Selector selector (juce::Rectangle<int> sliderArea, int position)
{
    const auto area = sliderArea.toFloat();
    const float lh = juce::jmin (area.getHeight(), selectorLegendMaxHeight);

    Selector s;
    // The track is centred in the height above the legend row and inset 14 px each side. For a 150
    // x 38 area: lh 11, track top at y + 9, width 122.
    s.track = { area.getX() + selectorSideMargin,
                area.getY() + (area.getHeight() - lh) / 2.0f - selectorTrackHeight / 2.0f,
                area.getWidth() - 2.0f * selectorSideMargin, selectorTrackHeight };

    // Travel is 122 - 10 = 112, so positions 0, 1 and 2 put the lever at x + 19, x + 75 (the
    // area's centre) and x + 131.
    const float travel = s.track.getWidth() - 2.0f * selectorEndInset;
    s.leverCentre = { s.track.getX() + selectorEndInset + travel * (float) position / 2.0f,
                      s.track.getY() + selectorTrackHeight / 2.0f };

    // Three equal boxes along the bottom row, 50 px each for a 150 px area.
    for (int i = 0; i < 3; ++i)
        s.legends[(size_t) i] = { area.getX() + (float) i * area.getWidth() / 3.0f, area.getBottom() - lh,
                                  area.getWidth() / 3.0f, lh };

    return s;
}

// The value is clamped before rounding, so -0.3 gives 0 and 2.7 gives 2.
int selectorPosition (double value)
{
    // Halves round up, as the engine rounds its choice indices.
    return (int) std::lround (juce::jlimit (0.0, 2.0, value));
}

juce::Rectangle<float> leverCap (juce::Point<float> leverCentre)
{
    // This is the 18 x 21 cap centred on the lever: 9 and 10.5 each way.
    return { leverCentre.x - 9.0f, leverCentre.y - 10.5f, 18.0f, 21.0f };
}

juce::Rectangle<float> exciteSlot (juce::Rectangle<int> sliderArea)
{
    // The slot is centred horizontally; an area 200 px high gives a slot 190 px high.
    const float cx = (float) sliderArea.getX() + (float) sliderArea.getWidth() / 2.0f;
    return { cx - 7.0f, (float) sliderArea.getY() + 5.0f, 14.0f, (float) sliderArea.getHeight() - 10.0f };
}
} // namespace RetroControlGeometry
