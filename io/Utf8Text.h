#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Checks bytes that claim to be UTF-8 before a juce::String is made from
// them: the framework's conversion trusts its input, and bytes that are not
// UTF-8 make it read or write past its buffers.
namespace Utf8Text
{
// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// truncated sequences, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValid (const char* text, size_t numBytes) noexcept;

// `text` as a string; each byte that does not belong to a well-formed
// sequence becomes U+FFFD, the replacement character.
juce::String toString (const char* text, size_t numBytes);
}
