#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The renderer's audio input as a fuzzing entry point, beside the others
// (FuzzEntryPoints.h). Returns an empty string when the input was handled
// safely, otherwise what went wrong.
namespace FuzzEntryPoints
{
// `data` as the renderer's INPUT file, written into `folder`: opened and
// checked as the renderer opens it, its frames counted, and every frame read
// in blocks as a render reads them. A refused file is handled safely; an
// accepted one must be mono or stereo at a rate the engine runs at and yield
// exactly the frames counted.
juce::String renderInput (const juce::File& folder, const uint8_t* data, size_t size);
}
