#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The desktop application's own tempo, which the note values of Tape Sync
// follow (there is no host to give one): typed or tapped in the Options
// menu's "Tempo..." and kept in the settings file under "tempo", as the
// number of beats per minute the user typed.
namespace TempoSetting
{
inline constexpr const char* key = "tempo";

// The tempo in `text`: a plain decimal number (digits with at most one
// point, white space around it allowed, no sign or exponent) from 20 to 999
// beats per minute; anything else is no tempo.
std::optional<double> parse (const juce::String& text);

// A tempo as the field shows it and the settings file keeps it: to a tenth
// of a beat per minute, without trailing zeros ("100", "97.5").
juce::String format (double beatsPerMinute);
}
