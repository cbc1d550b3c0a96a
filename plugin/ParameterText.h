#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value rules of the continuous parameters.
// Values arrive in the parameter's own units; the maximum-length argument
// that JUCE passes is ignored.
namespace ParameterText
{
    // Standard stream formatting of a double: up to six significant digits,
    // no trailing zeros.
    juce::String plain (double value);
    // Fixed-point with exactly `decimals` digits after the point.
    juce::String fixed (double value, int decimals);

    juce::String delayToText (float seconds);          // "250 ms", "4.00 s", "10.0 s"
    float delayFromText (const juce::String& text);    // "250ms" -> 0.25, "2" -> 2

    juce::String feedbackToText (float fraction);      // "72.0 %"
    juce::String percentToText (float fraction);       // "50 %"
    float percentFromText (const juce::String& text);  // "80" -> 0.8

    juce::String toneToText (float hertz);             // "999 Hz", "6.50 kHz"
    float toneFromText (const juce::String& text);     // "2.5k" -> 2500

    juce::String wowToText (float milliseconds);       // "3.00 ms"
    juce::String rateToText (float hertz);             // "0.180 Hz"
    juce::String tapeSpeedToText (float ips);          // "7.50 ips", "15.0 ips"
    juce::String preDelayToText (float milliseconds);  // "25 ms"
    juce::String levelToText (float decibels);         // "0.0 dB"

    // The leading decimal number of the text, 0 when there is none.
    float plainNumber (const juce::String& text);
}
