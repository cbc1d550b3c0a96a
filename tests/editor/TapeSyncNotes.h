#pragma once

#include "parameters/TapeSync.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// The Tape Sync choice index of a note value's text ("1/4 D"), for tests
// that set or expect a note by the name a user reads.
inline int noteIndex (const char* text)
{
    for (int i = 0; i < TapeSync::numChoices; ++i)
        if (juce::String (TapeSync::choices[i].text) == text)
            return i;

    ADD_FAILURE() << "no note " << text;
    return 0;
}
