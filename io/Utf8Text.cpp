/*
 * Checks UTF-8 one sequence at a time, by the length and second-byte range its lead byte allows;
 * isValid needs every sequence whole, and toString converts valid text at once or else rebuilds it
 * sequence by sequence.
 */
#include "io/Utf8Text.h"

namespace
{
bool isContinuation (unsigned char byte) noexcept
{
    return (byte & 0xc0) == 0x80;
}

// The length of the UTF-8 sequence starting at `bytes[0]`, or 0 when it is
// not a valid one. `available` is how many bytes are left.
size_t validSequenceLength (const unsigned char* bytes, size_t available) noexcept
{
    const unsigned char lead = bytes[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    unsigned char secondLowest = 0x80, secondHighest = 0xbf;

    // C0, C1, F5 to FF and a continuation byte standing alone fall to the last branch and are
    // refused; E0 80 80, an overlong form, fails below as 0x80 lies under 0xa0.
    if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
    else if (lead == 0xe0)                  { length = 3; secondLowest = 0xa0; }    // no overlong forms
    else if (lead == 0xed)                  { length = 3; secondHighest = 0x9f; }   // no surrogates
    else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
    else if (lead == 0xf0)                  { length = 4; secondLowest = 0x90; }    // no overlong forms
    else if (lead == 0xf4)                  { length = 4; secondHighest = 0x8f; }   // nothing above U+10FFFF
    else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
    else                                    return 0;

    // `available` is checked first, so a lead byte near the end is never read past.
    if (available < length || bytes[1] < secondLowest || bytes[1] > secondHighest)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (bytes[i]))
            return 0;

    return length;
}
} // namespace

namespace Utf8Text
{
bool isValid (const char* text, size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);

    for (size_t i = 0; i < numBytes;)
    {
        const size_t length = validSequenceLength (bytes + i, numBytes - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

juce::String toString (const char* text, size_t numBytes)
{
    // Valid text, the usual case, is converted in one call.
    if (isValid (text, numBytes))
        return juce::String::fromUTF8 (text, (int) numBytes);

    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    juce::String result;

    for (size_t i = 0; i < numBytes;)
    {
        const size_t length = validSequenceLength (bytes + i, numBytes - i);

        if (length == 0)
        {
            result += juce::String::charToString ((juce::juce_wchar) 0xfffd);
            // Only one byte is passed over: "E2 82 41" gives two U+FFFD, then "A".
            ++i;
            continue;
        }

        result += juce::String::fromUTF8 (text + i, (int) length);
        i += length;
    }

    return result;
}
}
