#pragma once

// The sample rates and block sizes the engine is built for. A host that
// prepares it for a rate outside them gets a processor that prepares nothing
// and passes its audio through untouched.
namespace EngineLimits
{
// No audio device or file runs slower; below it the tape stage's filters and
// the spring lines (a few samples long) no longer model anything.
inline constexpr double lowestSampleRate = 1000.0;

// The tape always holds 120 seconds of both channels as 32-bit floats: 0.74 GB
// at 768 kHz, the fastest rate that audio interfaces and file formats offer.
// Faster "rates" only come from a broken or hostile host, and at about
// 17.9 MHz the tape's length would no longer fit the engine's indices.
inline constexpr double highestSampleRate = 768000.0;

// The longest block the spring stage's scratch buffer is sized for (8 MB for
// both channels); a host announcing more gets its blocks processed in pieces
// of this length.
inline constexpr int largestBlock = 1 << 20;

// True for a rate within the limits (false for NaN).
inline constexpr bool canRunAt (double sampleRate) noexcept
{
    return sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
}
}
