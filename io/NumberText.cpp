/*
 * Reads numbers by scanning the text here and handing the C library only a decimal string that
 * fits the number grammar, read in the "C" locale so the point is always '.'. leadingNumber
 * rebuilds that string from sign, digits, one point and a shortened exponent; decimal checks the
 * whole text and passes it unchanged; switchState looks for a nonzero digit before it compares
 * words.
 */
#include "io/NumberText.h"

#include <cctype>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace
{
// As juce::CharacterFunctions::isWhitespace for the characters that matter here.
bool isSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool startsWithWord (const char* text, const char* word) noexcept
{
    // Only the text is lowered, so `word` must be lower case; the text's terminating 0 differs
    // from any letter, so short text stops the loop there.
    for (; *word != 0; ++text, ++word)
        if (std::tolower ((unsigned char) *text) != *word)
            return false;

    return true;
}

const char* skipDigits (const char* p) noexcept
{
    while (isDigit (*p))
        ++p;

    return p;
}

// The C library's reader in the "C" locale, given only text that matches
// the grammar of a decimal number.
double readDecimal (const std::string& number)
{
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
    return strtod_l (number.c_str(), nullptr, cLocale);
}
} // namespace

namespace NumberText
{
double leadingNumber (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const char* p = utf8.c_str();

    while (isSpace (*p))
        ++p;

    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    if (startsWithWord (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (startsWithWord (p, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    std::string number = negative ? "-" : "";
    bool anyDigit = false, point = false;

    // A second point ends the number: "1.2.3" copies "1.2" and reads 1.2.
    for (;; ++p)
    {
        if (isDigit (*p))
            anyDigit = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;

        number += *p;
    }

    // A lone sign or point, as in "-" or ".", and empty text give 0.
    if (! anyDigit)
        return 0.0;

    // An 'e' with no digit after it (and its sign) is left out, so "2e+" reads as 2.
    if (*p == 'e' || *p == 'E')
    {
        const char* exponent = p + 1;

        if (*exponent == '-' || *exponent == '+')
            ++exponent;

        if (isDigit (*exponent))
        {
            number.append (p, (size_t) (exponent - p));

            // Leading zeros say nothing, and beyond six digits the number is
            // an infinity or 0 whatever the digits are.
            while (*exponent == '0')
                ++exponent;

            // For example, "1e-0000123" becomes "1e-123", "1e000" becomes "1e0", and "1e123456789"
            // keeps "1e1234567", still an infinity.
            std::string digits;

            for (; isDigit (*exponent); ++exponent)
                if (digits.size() < 7)
                    digits += *exponent;

            number += digits.empty() ? "0" : digits;
        }
    }

    return readDecimal (number);
}

std::optional<double> decimal (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const char* p = utf8.c_str();

    // No white space is skipped, so " 1" fails the end check below.
    if (*p == '-' || *p == '+')
        ++p;

    const char* integerEnd = skipDigits (p);
    bool anyDigit = integerEnd != p;
    p = integerEnd;

    if (*p == '.')
    {
        const char* fractionEnd = skipDigits (p + 1);
        anyDigit = anyDigit || fractionEnd != p + 1;
        p = fractionEnd;
    }

    if (! anyDigit)
        return std::nullopt;

    if (*p == 'e' || *p == 'E')
    {
        const char* exponent = p + 1;

        if (*exponent == '-' || *exponent == '+')
            ++exponent;

        const char* exponentEnd = skipDigits (exponent);

        if (exponentEnd == exponent)
            return std::nullopt;

        p = exponentEnd;
    }

    // Whatever follows, such as the 'x' of "0x40" or the "px" of "3px", makes it no number.
    if (p != utf8.c_str() + utf8.size())
        return std::nullopt;

    return readDecimal (utf8);
}

bool switchState (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const char* p = utf8.c_str();

    while (isSpace (*p))
        ++p;

    if (*p == '-')
        ++p;

    // Only a minus is skipped; "-3" is on at its first digit, while "0", "-0" and "000" go on to
    // the words.
    for (; isDigit (*p); ++p)
        if (*p != '0')
            return true;

    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
}
}
