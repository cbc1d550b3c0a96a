/*
 * Converts between typed tempo text and a number. parse() accepts only plain decimal digits and
 * passes the value to TapeSync's range check. format() rounds to tenths and drops a zero tenth.
 */
#include "app/files/TempoSetting.h"

#include "parameters/TapeSync.h"

#include <cmath>

namespace TempoSetting
{
std::optional<double> parse (const juce::String& text)
{
    const auto trimmed = text.trim();
    const int point = trimmed.indexOfChar ('.');
    const auto whole = point < 0 ? trimmed : trimmed.substring (0, point);
    const auto fraction = point < 0 ? juce::String() : trimmed.substring (point + 1);
    const auto digitsOnly = [] (const juce::String& part) { return part.containsOnly ("0123456789"); };

    // Enough digits to hold any tempo in range, and few enough that the
    // number reads exactly.
    if (whole.isEmpty() || whole.length() > 3 || fraction.length() > 6 || ! digitsOnly (whole) || ! digitsOnly (fraction))
        return std::nullopt;

    const double value = trimmed.getDoubleValue();
    return TapeSync::isTypedTempoInRange (value) ? std::optional<double> (value) : std::nullopt;
}

juce::String format (double beatsPerMinute)
{
    const double tenths = std::round (beatsPerMinute * 10.0);
    // 97.46 rounds to 975 tenths and shows "97.5"; 100.02 rounds to 1000 and shows "100".
    return std::fmod (tenths, 10.0) == 0.0 ? juce::String ((int) (tenths / 10.0)) : juce::String (tenths / 10.0, 1);
}
}
