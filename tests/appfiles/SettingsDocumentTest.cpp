// The settings file's text: every file the application ever wrote reads
// exactly as the framework's properties file reads it and is written back
// byte for byte as it writes it; damaged text, text that makes the
// framework's XML parser loop and stored states that cannot be restored are
// told apart without the framework's parser ever seeing them.

#include "app/files/SettingsDocument.h"
#include "SettingsFixtures.h"

#include "../support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

namespace
{
using Status = SettingsDocument::Status;
using namespace SettingsFixtures;

SettingsDocument::Reading readBytes (const juce::MemoryBlock& bytes)
{
    // Hands the reader raw bytes and a length, as a file's contents arrive.
    return SettingsDocument::read (bytes.getData(), bytes.getSize());
}

juce::StringPairArray valuesOf (std::initializer_list<std::pair<const char*, juce::String>> entries)
{
    // false keeps keys case-sensitive, so "windowX" and "WindowX" stay two entries.
    juce::StringPairArray values (false);
    for (const auto& [key, value] : entries)
        values.set (key, value);
    return values;
}
} // namespace

TEST (SettingsDocument, FilesTheApplicationWroteReadAndWriteAsTheFrameworkDoesIt)
{
    juce::MemoryBlock noState;
    const struct { const char* name; juce::StringPairArray values; } cases[] = {
        { "every key", applicationValues (0.83f) },
        { "first start, no device chosen yet", valuesOf ({ { "audioSetup", "" }, { "shouldMuteInput", "1" },
                                                           { "filterState", stateBlobWithDamping (0.5f).toBase64Encoding() },
                                                           { "windowX", "259" }, { "windowY", "92" } }) },
        { "after Reset to default state", valuesOf ({ { "audioSetup", deviceSetup() }, { "windowX", "-40" } }) },
        { "paths with markup and other scripts", valuesOf ({ { "lastStateFile", juce::String::fromUTF8 ("/home/b\xc3\xa9la/<take 2> & \"more\".state") },
                                                             { "windowX", "0" } }) },
        { "keys that differ in case only", valuesOf ({ { "windowX", "1" }, { "WindowX", "2" } }) },
        { "a tempo of its own", valuesOf ({ { "tempo", "97.5" }, { "windowX", "3" } }) },
        { "nothing at all", juce::StringPairArray (false) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case round-trips: the framework writes the values, and the reader must give what
        // the framework reads, the values put in, and back the same bytes.
        const auto file = writtenByFramework (c.values);
        const auto reading = readBytes (file);

        // ASSERT, since the value checks mean nothing for a file that did not read.
        ASSERT_EQ (reading.status, Status::good);
        EXPECT_EQ (reading.values, readByFramework (file));
        EXPECT_EQ (reading.values, c.values);
        // Byte equality with the framework's output means a rewrite leaves a file the application
        // wrote earlier unchanged.
        EXPECT_EQ (SettingsDocument::write (reading.values), file);
    }
}

TEST (SettingsDocument, DamagedFilesAndStatesAreToldApart)
{
    const auto good = goodSettings (0.83f);
    const auto blob = stateBlobWithDamping (0.5f);

    // damaged rejects the whole file; stateDamaged means the file reads but its filterState cannot
    // be restored, so the other settings can still be used. In the last cases the number before
    // the dot is a byte count that the Base64 text after it does not match.
    const struct { const char* name; juce::MemoryBlock bytes; Status expected; } cases[] = {
        { "cut at half", firstBytes (good, 0.5), Status::damaged },
        { "cut at 90 %", firstBytes (good, 0.9), Status::damaged },
        { "zero-filled", zeroFilled (good), Status::damaged },
        { "garbage", garbage (good.getSize()), Status::damaged },
        { "empty", {}, Status::damaged },
        { "another XML document", fromText ("<PARAMETERS><PARAM id=\"mix\" value=\"1\"/></PARAMETERS>"), Status::damaged },
        { "the framework's binary layout", fromText ("PROP\x01"), Status::damaged },
        { "the parser-hang reproducer", settingsParserHang(), Status::damaged },
        { "a parser hang inside the audio setup", parserHangInsideAValue(), Status::damaged },
        { "markup that is not XML inside a value", withValue ("lastStateFile", notXml), Status::damaged },
        { "a name the framework cannot read inside a value", corpusFile ("settings-file/reproducer-settings-name-not-ascii.settings"), Status::damaged },
        { "the same name in a value's text", withValue ("audioSetup", juce::String::fromUTF8 ("<DEVICESETUP aud\xd0\x94o=\"1\"/>")), Status::damaged },
        { "a state blob that does not parse", withDamagedState (0.5f), Status::stateDamaged },
        { "a state that is not Base64", withValue ("filterState", "not a state"), Status::stateDamaged },
        { "a state of no bytes", withValue ("filterState", "0."), Status::stateDamaged },
        { "a state cut short", withValue ("filterState", blob.toBase64Encoding().dropLastCharacters (10)), Status::stateDamaged },
        { "a count of 4 GB before a short state", withValue ("filterState", "4000000000.VMjLgv7"), Status::stateDamaged },
        { "a negative count", withValue ("filterState", "-100.VMjLgv7"), Status::stateDamaged },
    };

    // A reader that trusted the counts would allocate gigabytes.
    const AddressSpaceLimit limit (512LL * 1024 * 1024);

    for (const auto& c : cases)
        EXPECT_EQ (readBytes (c.bytes).status, c.expected) << c.name;
}

TEST (SettingsDocument, ValuesThatLookLikeXmlAreHandedOnAsTheFrameworkWritesThem)
{
    // The value begins with whitespace and holds single quotes, a comment and a processing
    // instruction; it must come back as the framework writes it: trimmed, with double quotes,
    // comment and instruction gone, and the empty element closed in place.
    const auto reading = readBytes (withValue ("audioSetup", " \n<DEVICESETUP deviceType='JACK'><!-- c --><?pi?></DEVICESETUP>"));

    ASSERT_EQ (reading.status, Status::good);
    EXPECT_EQ (reading.values["audioSetup"], "<DEVICESETUP deviceType=\"JACK\"/>");
}

// A tempo the application cannot use is left out, and only it: the
// application then starts at 120 BPM with every other setting kept.
TEST (SettingsDocument, ATempoTheApplicationCannotUseIsLeftOut)
{
    // Bad tempos: empty, words, just below 20, 1000, a sign, an exponent, units, nan and inf, hex,
    // two dots, leading zeros and too many decimals.
    for (const auto* bad : { "", "fast", "19.9", "1000", "-120", "1e2", "120 BPM", "nan", "inf", "0x78", "12.0.1",
                             "00000120", "120.0000001" })
    {
        SCOPED_TRACE (bad);
        // windowX is written beside it to show that only the tempo is dropped and the file stays
        // good.
        const auto reading = readBytes (writtenByFramework (valuesOf ({ { "tempo", bad }, { "windowX", "3" } })));
        EXPECT_EQ (reading.status, Status::good);
        EXPECT_EQ (reading.values, valuesOf ({ { "windowX", "3" } }));
    }

    // Good tempos come back exactly as written, spaces included; 20 and 999 are the ends of the
    // accepted range.
    for (const auto* good : { "20", "999", "120", " 97.5 ", "133.25" })
        EXPECT_EQ (readBytes (writtenByFramework (valuesOf ({ { "tempo", good } }))).values["tempo"], good) << good;
}

// A window position that is not a whole decimal number of pixels is left
// out, and only it: the framework would read "0x40" as 0 and wrap a larger
// number round; without it the window opens centred.
TEST (SettingsDocument, AWindowPositionThatIsNotANumberOfPixelsIsLeftOut)
{
    // Bad positions: not decimal, a fraction or exponent, units, a doubled sign, and 4294967396
    // and -2147483649, each outside the 32-bit signed range.
    for (const auto* bad : { "", "left", "0x40", "1e3", "12.5", "4294967396", "-2147483649", "12px", "--3" })
    {
        SCOPED_TRACE (bad);
        const auto reading = readBytes (writtenByFramework (valuesOf ({ { "windowX", bad }, { "windowY", "40" } })));
        EXPECT_EQ (reading.status, Status::good);
        EXPECT_EQ (reading.values, valuesOf ({ { "windowY", "40" } }));
    }

    // 2147483647 and -2147483648 are the ends of that range and pass, as does a number with spaces
    // around it.
    for (const auto* good : { "0", "-300", " 1200 ", "2147483647", "-2147483648" })
        EXPECT_EQ (readBytes (writtenByFramework (valuesOf ({ { "windowX", good } }))).values["windowX"], good) << good;
}

TEST (SettingsDocument, TooLargeTextIsNotParsed)
{
    auto values = applicationValues (0.5f);
    // One value of maximumBytes characters already makes the file longer than maximumBytes, so the
    // size alone must reject it.
    values.set ("padding", juce::String::repeatedString ("x", (int) SettingsDocument::maximumBytes));

    EXPECT_EQ (readBytes (writtenByFramework (values)).status, Status::damaged);
}
