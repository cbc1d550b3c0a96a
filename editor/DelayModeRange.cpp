/*
 * Maps a delay time into its mode's skewed range, and from there to the pixel gap between the tape
 * heads and how far the pair may shift.
 */
#include "editor/DelayModeRange.h"

namespace DelayModeRange
{
bool isLongMode (float delayModeValue) noexcept
{
    return delayModeValue >= 0.5f;
}

juce::NormalisableRange<double> forMode (bool longMode)
{
    const double start = longMode ? modeBoundary : 0.01;
    const double end = longMode ? 120.0 : modeBoundary;
    const double centre = longMode ? 12.0 : 0.25;

    juce::NormalisableRange<double> range (start, end);
    range.setSkewForCentre (centre);
    return range;
}

double normalise (double delaySeconds, bool longMode)
{
    const auto range = forMode (longMode);
    return range.convertTo0to1 (juce::jlimit (range.start, range.end, delaySeconds));
}

float headSpacing (double delaySeconds, bool longMode)
{
    return 308.0f * (float) normalise (delaySeconds, longMode) + 22.0f;
}

float headTravelLimit (float spacing) noexcept
{
    const float half = spacing / 2.0f;
    // Spacing 22 gives half 11 and min(154, 0) = 0. Spacing 330 gives min(0, 154) = 0. Spacing 176
    // gives min(77, 77) = 77.
    return juce::jmax (0.0f, juce::jmin (165.0f - half, half - 11.0f));
}
} // namespace DelayModeRange
