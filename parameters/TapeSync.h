#pragma once

#include <algorithm>
#include <cmath>

// Tape Sync: the choices of the `delaySync` parameter. "Free" plays the
// `delay` parameter; every other choice is a note value, and the tape then
// sounds its echo that note apart at the current tempo, whatever the tape
// speed. "1/4" is one beat; T (triplet) is 2/3 and D (dotted) 3/2 of the
// plain value.
namespace TapeSync
{
struct Choice
{
    const char* text;
    double beats;   // 0 for "Free"
};

inline constexpr Choice choices[] = {
    { "Free", 0.0 },
    { "1/32", 0.125 },       { "1/16 T", 1.0 / 6.0 }, { "1/16", 0.25 },        { "1/16 D", 0.375 },
    { "1/8 T", 1.0 / 3.0 },  { "1/8", 0.5 },          { "1/8 D", 0.75 },       { "1/4 T", 2.0 / 3.0 },
    { "1/4", 1.0 },          { "1/4 D", 1.5 },        { "1/2 T", 4.0 / 3.0 },  { "1/2", 2.0 },
    { "1/2 D", 3.0 },        { "1/1", 4.0 },          { "2/1", 8.0 },          { "4/1", 16.0 },
    { "8/1", 32.0 },
};

inline constexpr int freeIndex = 0;
inline constexpr int numChoices = (int) (sizeof (choices) / sizeof (choices[0]));

// Tempos a user types (the renderer's --tempo, the desktop application's
// own tempo), in beats per minute, and the tempo before any is known.
inline constexpr double lowestTempo = 20.0;
inline constexpr double highestTempo = 999.0;
inline constexpr double defaultTempo = 120.0;

inline bool isNoteValue (int choiceIndex) noexcept
{
    return choiceIndex > freeIndex && choiceIndex < numChoices;
}

// How long the note of `choiceIndex` lasts at `beatsPerMinute`, in seconds
// (one beat is 60 / BPM seconds); 0 for "Free" or an index out of range.
inline double noteSeconds (int choiceIndex, double beatsPerMinute) noexcept
{
    return isNoteValue (choiceIndex) ? choices[choiceIndex].beats * 60.0 / beatsPerMinute : 0.0;
}

// The delay the tape plays for the note of `choiceIndex` at `beatsPerMinute`
// and `tapeSpeed` (ips), in the units of the `delay` parameter (seconds at
// 7.5 ips): the tape then sounds the note whatever its speed. 0 for "Free".
inline float tapeDelaySeconds (int choiceIndex, double beatsPerMinute, float tapeSpeed) noexcept
{
    return (float) (noteSeconds (choiceIndex, beatsPerMinute) * (double) (tapeSpeed / 7.5f));
}

// The echo time heard from a tape delay of `delaySeconds` (the units of the
// `delay` parameter, seconds at 7.5 ips) at `tapeSpeed` (ips).
inline double heardSeconds (float delaySeconds, float tapeSpeed) noexcept
{
    return (double) delaySeconds * 7.5 / (double) tapeSpeed;
}

// The note value whose length at `beatsPerMinute` lies nearest to
// `heardSeconds` (nearest by ratio, as the ear hears it).
inline int nearestNoteValue (double heardSeconds, double beatsPerMinute) noexcept
{
    int nearest = freeIndex + 1;
    double nearestDistance = -1.0;

    for (int i = freeIndex + 1; i < numChoices; ++i)
    {
        const double distance = std::abs (std::log (std::max (heardSeconds, 1.0e-6) / noteSeconds (i, beatsPerMinute)));

        if (nearestDistance < 0.0 || distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }

    return nearest;
}

// A tempo that can be used: finite and above 0. Hosts may report 0 or
// garbage while stopped; then the last good one stays.
inline bool isUsableTempo (double beatsPerMinute) noexcept
{
    return std::isfinite (beatsPerMinute) && beatsPerMinute > 0.0;
}

inline bool isTypedTempoInRange (double beatsPerMinute) noexcept
{
    return beatsPerMinute >= lowestTempo && beatsPerMinute <= highestTempo;
}
} // namespace TapeSync
