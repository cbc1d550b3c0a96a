#include "plugin/ParameterText.h"

#include "io/NumberText.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// The leading number of typed text (or of text a host asks about). It is
// read by our own reader, as the framework's would read it but without its
// signed overflow on a long exponent. "nan" is no number and gives 0, like
// any other text without one; an infinity or a number beyond single
// precision is held to the largest float, which the parameter then limits
// to its range.
double typedNumber (const juce::String& text)
{
    const double number = NumberText::leadingNumber (text);
    return std::isnan (number) ? 0.0 : number;
}

float toTypedValue (double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, value);
}
} // namespace

namespace ParameterText
{
juce::String plain (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << value;
    return juce::String (stream.str());
}

juce::String fixed (double value, int decimals)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (decimals) << value;
    return juce::String (stream.str());
}

float plainNumber (const juce::String& text)
{
    return toTypedValue (typedNumber (text));
}

juce::String delayToText (float seconds)
{
    if (seconds < 1.0f)
    {
        const float milliseconds = seconds * 1000.0f;
        return plain (milliseconds) + " ms";
    }

    return fixed (seconds, seconds < 10.0f ? 2 : 1) + " s";
}

float delayFromText (const juce::String& text)
{
    const double number = typedNumber (text);
    return toTypedValue (text.containsIgnoreCase ("ms") ? number * 0.001 : number);
}

juce::String feedbackToText (float fraction)
{
    const float percent = fraction * 100.0f;
    return fixed (percent, 1) + " %";
}

juce::String percentToText (float fraction)
{
    const float percent = fraction * 100.0f;
    return plain (percent) + " %";
}

float percentFromText (const juce::String& text)
{
    return toTypedValue (typedNumber (text) * 0.01);
}

juce::String toneToText (float hertz)
{
    if (hertz < 1000.0f)
        return plain (hertz) + " Hz";

    const float kilohertz = hertz / 1000.0f;
    return fixed (kilohertz, 2) + " kHz";
}

float toneFromText (const juce::String& text)
{
    const double number = typedNumber (text);
    return toTypedValue (text.containsIgnoreCase ("k") ? number * 1000.0 : number);
}

juce::String wowToText (float milliseconds)   { return fixed (milliseconds, 2) + " ms"; }
juce::String rateToText (float hertz)         { return fixed (hertz, 3) + " Hz"; }
juce::String tapeSpeedToText (float ips)      { return fixed (ips, ips < 10.0f ? 2 : 1) + " ips"; }
juce::String preDelayToText (float milliseconds) { return plain (milliseconds) + " ms"; }
juce::String levelToText (float decibels)     { return fixed (decibels, 1) + " dB"; }
}
