#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes the values of a state tree safe before they are applied or written.
// A NaN or an infinity read from a blob, a patch or a host would otherwise
// play as NaN audio, and writing one out converts it to an integer inside the
// framework, which is undefined; and the framework's readers of numbers in
// text have undefined behaviour of their own on hostile text (NumberText).
namespace StateValues
{
// Turns every value the program reads as a number or a switch into one that
// is safe to read, read from its text by NumberText:
// - of the children that carry the "id" of a known parameter (a "PARAM"
//   child, or any other that the parameter tree would connect to that
//   parameter) only the last for each parameter stays, the one whose value
//   the parameter takes, so each parameter is written once;
// - the "value" of each such child becomes a finite number: text that is
//   not a decimal number, and a number that is not finite, count as absent
//   and become the parameter's default; one too large for single precision
//   is limited to the parameter's range (the parameter would limit it
//   anyway);
// - a reel or head offset on the root becomes a number; one that is not a
//   finite single-precision number becomes 0 (home);
// - "showHelperMessages" becomes a bool.
// Everything else (unknown parameters, text, other properties) is kept.
void makeSafe (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);

// False for a number that is not a finite single-precision number (the
// panel reads its numbers as floats); such a value is never written into the
// tree's root properties.
bool isWritableRootValue (const juce::var& value);
}
