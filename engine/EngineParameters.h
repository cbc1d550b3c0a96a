#pragma once

#include "parameters/ParameterDefaults.h"
#include "parameters/TapeSync.h"

#include <cmath>

// One block's snapshot of the parameters the audio engine reads, in their
// own units, and of the tempo. It is filled once at the start of each block,
// so nothing changes inside a block. A default-constructed one holds every
// parameter's default and 120 BPM.
struct EngineParameters
{
    float delay = ParameterDefaults::delay;
    float feedback = ParameterDefaults::feedback;
    float mix = ParameterDefaults::mix;
    float tone = ParameterDefaults::tone;
    float drive = ParameterDefaults::drive;
    float wow = ParameterDefaults::wow;
    float rate = ParameterDefaults::rate;
    float flutter = ParameterDefaults::flutter;
    bool lfoEnabled = ParameterDefaults::lfoEnabled;
    int lfoTarget = ParameterDefaults::lfoTarget;
    bool lfoInvert = ParameterDefaults::lfoInvert;
    float tapeSpeed = ParameterDefaults::tapeSpeed;
    bool hold = ParameterDefaults::hold;
    float reverbInput = ParameterDefaults::reverbInput;
    int reverbRange = ParameterDefaults::reverbRange;
    float reverbSize = ParameterDefaults::reverbSize;
    float reverbDamping = ParameterDefaults::reverbDamping;
    float reverbPreDelay = ParameterDefaults::reverbPreDelay;
    float reverbMix = ParameterDefaults::reverbMix;
    bool reverbEnabled = ParameterDefaults::reverbEnabled;
    float reverbLevel = ParameterDefaults::reverbLevel;
    int delaySync = ParameterDefaults::delaySync;         // 0 Free, or a note value (TapeSync.h)
    int driveQuality = ParameterDefaults::driveQuality;   // 0 Standard, 1 HQ (OversampledSaturators.h)

    // Not a parameter: the song's tempo in beats per minute, which the note
    // values of delaySync are measured in.
    double tempo = TapeSync::defaultTempo;

    bool oversampledSaturators() const noexcept { return driveQuality >= 1; }

    // The delay the tape plays, in the units of `delay` (seconds at 7.5 ips).
    // Free: `delay` itself. A note value: the delay that sounds the note at
    // the tempo at this tape speed, so the echo lands on the note whatever
    // the speed (the brake still slows the tape down from there).
    float tapeDelay() const noexcept
    {
        if (! TapeSync::isNoteValue (delaySync))
            return delay;

        return TapeSync::tapeDelaySeconds (delaySync, tempo, tapeSpeed);
    }
};

// The two values the panel's deck gestures set while the audio runs, read
// once per block like the parameters.
struct LiveDeckValues
{
    float tapeBrakeAmount = 0.0f;   // 0 normal speed .. 1 full brake
    float tapePluckTarget = 0.0f;   // -1 .. 1, the plucked span's pull

    // The values the engine plays: anyone may have stored them, so each is
    // held to its range and a NaN reads as rest. A brake above about 1.087
    // would stop or reverse the tape, and a NaN would poison it.
    LiveDeckValues limited() const noexcept
    {
        return { limit (tapeBrakeAmount, 0.0f, 1.0f), limit (tapePluckTarget, -1.0f, 1.0f) };
    }

private:
    static float limit (float value, float lowest, float highest) noexcept
    {
        return std::isnan (value) ? 0.0f : (value < lowest ? lowest : (value > highest ? highest : value));
    }
};

// How the engine interprets the raw atomics of switch and choice parameters.
inline bool isSwitchOn (float rawValue) noexcept  { return rawValue >= 0.5f; }
inline int choiceIndex (float rawValue) noexcept  { return (int) (rawValue + (rawValue >= 0.0f ? 0.5f : -0.5f)); }
