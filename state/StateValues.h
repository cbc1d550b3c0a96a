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
// - the "value" of each child that carries the "id" of a known parameter
//   (a "PARAM" child, or any other that the parameter tree would connect
//   to that parameter) becomes a finite
//   number: one that is not finite counts as absent and becomes the
//   parameter's default; one too large for single precision is limited to
//   the parameter's range (the parameter would limit it anyway);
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
