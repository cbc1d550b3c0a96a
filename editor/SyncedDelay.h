#pragma once

#include "parameters/ParameterIds.h"
#include "parameters/TapeSync.h"
#include "plugin/LoopwrightAudioProcessor.h"

// The delay the tape plays as the deck shows and sets it. With "Free" it is
// the `delay` parameter; with a note value, the note at the processor's
// tempo at the current tape speed (the delay the engine plays), and a delay
// the deck sets picks the note nearest to it.
namespace SyncedDelay
{
inline float raw (LoopwrightAudioProcessor& processor, const char* parameterID)
{
    return processor.parameters.getRawParameterValue (parameterID)->load();
}

inline int choice (LoopwrightAudioProcessor& processor)
{
    return juce::roundToInt (raw (processor, ParameterIds::delaySync));
}

inline bool isSynced (LoopwrightAudioProcessor& processor)
{
    return TapeSync::isNoteValue (choice (processor));
}

// In the units of `delay` (seconds at 7.5 ips).
inline float effectiveDelay (LoopwrightAudioProcessor& processor)
{
    if (! isSynced (processor))
        return raw (processor, ParameterIds::delay);

    return TapeSync::tapeDelaySeconds (choice (processor), processor.getTempo(), raw (processor, ParameterIds::tapeSpeed));
}

// The note value nearest to the echo a tape delay of `delaySeconds` sounds
// at the current tape speed and tempo.
inline int nearestNote (LoopwrightAudioProcessor& processor, float delaySeconds)
{
    const double heard = TapeSync::heardSeconds (delaySeconds, raw (processor, ParameterIds::tapeSpeed));
    return TapeSync::nearestNoteValue (heard, processor.getTempo());
}
} // namespace SyncedDelay
