/*
 * Checks that stored state text is well formed before handing it to the framework's Base64
 * decoder. It reads the decimal byte count and requires a dot after it. It then requires exactly
 * as many characters as that count needs and nothing outside the alphabet.
 */
#include "app/files/StoredStateText.h"

#include <cstring>

namespace
{
constexpr const char* encodingAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Ten digits hold every count a 32-bit size can have.
constexpr size_t maximumCountDigits = 10;

bool isEncodingCharacter (char c)
{
    return c != 0 && std::strchr (encodingAlphabet, c) != nullptr;
}
} // namespace

namespace StoredStateText
{
bool decode (const juce::String& text, juce::MemoryBlock& blob)
{
    const char* const characters = text.toRawUTF8();
    const size_t length = std::strlen (characters);

    size_t digits = 0;
    unsigned long long count = 0;

    // Reads one digit past the limit, so an 11-digit count is seen and rejected below.
    while (digits < length && digits <= maximumCountDigits && characters[digits] >= '0' && characters[digits] <= '9')
        count = count * 10 + (unsigned long long) (characters[digits++] - '0');

    if (digits == 0 || digits > maximumCountDigits || digits >= length || characters[digits] != '.')
        return false;

    const char* const encoded = characters + digits + 1;
    const size_t encodedLength = length - digits - 1;

    // Six bits per character, rounded up: a count of 3 bytes is 24 bits and needs (24 + 5) / 6 = 4
    // characters.
    if ((count * 8 + 5) / 6 != encodedLength)
        return false;

    for (size_t i = 0; i < encodedLength; ++i)
        if (! isEncodingCharacter (encoded[i]))
            return false;

    // The whole text, count included, goes to the framework, which parses the count again itself.
    return blob.fromBase64Encoding (text);
}
}
