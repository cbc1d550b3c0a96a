// UTF-8 checked before the framework makes a string of it.

#include "io/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (Utf8Text, IsCheckedStrictly)
{
    const struct { const char* bytes; bool valid; } cases[] = {
        { "plain ASCII", true },
        { "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8 \xf4\x8f\xbf\xbf", true },   // 2, 3 and 4 bytes, U+10FFFF
        { "\x80", false },                 // a continuation byte alone
        { "--block\x80" "0", false },      // ... inside an argument (found by fuzzing the renderer's options)
        { "\xc2", false },                 // cut short
        { "\xc1\xbf", false },             // overlong two-byte form
        { "\xe0\x9f\xbf", false },         // overlong three-byte form
        { "\xf0\x8f\xbf\xbf", false },     // overlong four-byte form
        { "\xed\xbf\xbf", false },         // a surrogate
        { "\xf4\x90\x80\x80", false },     // above U+10FFFF
        { "\xf5\x80\x80\x80", false },     // no such lead byte
        { "\xe2\x28\xa1", false },         // a broken continuation
    };

    for (const auto& c : cases)
        EXPECT_EQ (Utf8Text::isValid (c.bytes, std::strlen (c.bytes)), c.valid) << c.bytes;
}

TEST (Utf8Text, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    const juce::String replacement = juce::String::charToString ((juce::juce_wchar) 0xfffd);
    const char* const text = "a\x80z \xe2\x82\xac\xf0\x9f";

    EXPECT_EQ (Utf8Text::toString (text, std::strlen (text)),
               "a" + replacement + "z " + juce::String::charToString ((juce::juce_wchar) 0x20ac) + replacement + replacement);
    EXPECT_EQ (Utf8Text::toString ("plain", 5), "plain");
}
