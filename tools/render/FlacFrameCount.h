#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// How many frames a FLAC file really decodes to. Its stream header states
// the length up front, and a damaged, cut or forged file can state far more
// than it holds (up to 2^36 frames); the framework's reader then hands out
// silence for the missing frames. Decoding the file once shows where the
// audio really ends. (WAV and AIFF are measured from their mapped sample
// data; an Ogg Vorbis length comes from the pages the file really has.)
namespace FlacFrameCount
{
// The frames `file` decodes to, counting only frames that decode. Counting
// stops early, with what was counted so far, once a stop signal arrives.
int64_t of (const juce::File& file);
}
