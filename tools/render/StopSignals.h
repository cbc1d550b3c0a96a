#pragma once

#include <juce_core/juce_core.h>

// SIGINT and SIGTERM end the renderer at any moment: while the input is
// opened or decoded (the decoder, or the kernel on a slow or stuck file
// system, may hold the program there for long), while the processor is set
// up, while blocks are rendered. The handler itself removes the render's
// temporary output, says on stderr that nothing was written and ends the
// program with 128 + the signal's number (130 for SIGINT, 143 for SIGTERM),
// as shells report it; it makes only calls that are safe in a handler.
namespace StopSignals
{
// Installs the handler; the first thing the program does.
void install();

// From now on a stop removes `file` (the render's temporary output) first.
void removeOnStop (const juce::File& file);

// The temporary output has been moved into place: a stop removes nothing.
void removeNothingOnStop();
}
