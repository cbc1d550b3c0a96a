#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reads numbers and switches out of text from a state blob or a patch file
// the way juce::String and juce::var read them (so every document keeps its
// meaning), without the framework's readers' undefined behaviour on hostile
// text: its decimal reader overflows a signed integer on a long exponent,
// and its integer reader on a long negative number.
namespace NumberText
{
// The leading decimal number of `text`, as juce::String::getDoubleValue
// reads it: white space skipped, a sign, digits with at most one point and
// an exponent; "nan" and "inf" read as those values; anything after the
// number is ignored; no number gives 0. A huge exponent gives an infinity
// or 0, as it should.
double leadingNumber (const juce::String& text);

// The number `text` is, when it is a decimal number written the way people
// write one and nothing else: a sign, digits with at most one point, and
// an exponent ("-2.5", "+3", ".5", "1e-3"). Anything else is no number:
// hexadecimal ("0x40"), "nan" and "inf", white space, units or any other
// text before or after it. A number too large for a double reads as an
// infinity (callers that need a finite number say so).
std::optional<double> decimal (const juce::String& text);

// On or off, as juce::var reads a string as a bool: on when its leading
// integer is not 0, or when the trimmed text is "true" or "yes" in any case.
bool switchState (const juce::String& text);
}
