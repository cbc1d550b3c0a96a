#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Keeps numbers that are not finite out of the state tree's values. A NaN or
// an infinity read from a blob, a patch or a host would otherwise play as
// NaN audio, and writing one out converts it to an integer inside the
// framework, which is undefined.
namespace StateValues
{
// Makes every value in `state` safe to apply and to write:
// - the "value" of a PARAM child of a known parameter that is not a finite
//   number counts as absent: it becomes the parameter's default; a finite
//   value too large for single precision is limited to the parameter's
//   range (the parameter would limit it anyway);
// - a reel or head offset on the root that is not a finite single-precision
//   number is removed, so it reads as 0.
// Everything else (unknown parameters, text, other properties) is kept.
void makeSafe (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);

// False for a number that is not finite; such a value is never written into
// the tree's root properties.
bool isWritableRootValue (const juce::var& value);
}
