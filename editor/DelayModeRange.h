#pragma once

#include <juce_core/juce_core.h>

// The delay range of the two delay modes, which the TAPE LENGTH knob and the
// deck share, and the tape-head spacing that follows the delay.
//
// SHORT spans 0.01 to 2 s with 0.25 s at mid-travel, LONG 2 to 120 s with
// 12 s at mid-travel. The head spacing runs from 22 px at a range's start to
// 330 px at its end.
namespace DelayModeRange
{
    // True when a raw "delayMode" value selects the long range.
    bool isLongMode (float delayModeValue) noexcept;

    juce::NormalisableRange<double> forMode (bool longMode);

    // The delay (clamped into the mode's range first) normalised in it.
    double normalise (double delaySeconds, bool longMode);

    // Distance between the record-head and playback-head centres, in pixels.
    float headSpacing (double delaySeconds, bool longMode);

    // How far the head pair may be shifted sideways from the deck centre.
    float headTravelLimit (float spacing) noexcept;

    inline constexpr double modeBoundary = 2.0;   // seconds, shared by both modes
}
