#pragma once

#include <juce_core/juce_core.h>

// The effect's state as the standalone wrapper keeps it in the settings file
// ("filterState"): the framework's own Base64 form of the state blob, which
// is the byte count in decimal, a dot, then one character from
// ".A-Za-z0-9+" for every 6 bits.
namespace StoredStateText
{
// Decodes `text` into `blob`. False, with nothing allocated, unless the text
// is exactly in that form: a count that matches the number of characters
// after the dot, so a forged count can never make the decoder allocate more
// than the text holds (the framework's decoder trusts it).
bool decode (const juce::String& text, juce::MemoryBlock& blob);
}
