// The state blob: what the host stores and hands back, and every way a bad
// blob is refused without touching the current state.

#include "plugin/LoopwrightAudioProcessor.h"
#include "state/StateKeys.h"
#include "../support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace ProcessorTestUtils;

namespace
{
// Builds a blob the way the host would store one: "VC2!", the byte count,
// the XML text and a zero byte. `declaredLength` overrides the count.
juce::MemoryBlock makeBlob (const juce::String& xml, std::optional<int> declaredLength = std::nullopt)
{
    // The count is taken with strlen over the UTF-8 bytes, so it counts bytes, not characters, and
    // leaves out the zero byte written last. A 100-byte text gives a 109-byte blob (4 + 4 + 100 +
    // 1), the same layout BlobHasTheHostLayout checks on real output.
    const auto utf8 = xml.toRawUTF8();
    const auto size = (uint32_t) std::strlen (utf8);
    juce::MemoryOutputStream out;
    // writeInt stores its value little-endian. The magic goes through the same call, so its bytes
    // land in the order the processor compares, and the count lands in the byte order
    // BlobHasTheHostLayout reassembles.
    out.writeInt (0x21324356);
    // Without an override the real byte count is written. The tests pass 0, -5 and 1 << 20 here to
    // make the count lie while the text stays the same.
    out.writeInt (declaredLength.value_or ((int) size));
    out.write (utf8, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Returns the state exactly as getStateInformation hands it to a host, so tests can inspect the
// bytes or feed them to a second processor.
juce::MemoryBlock blobOf (LoopwrightAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void applyBlob (LoopwrightAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

const char* patchXml (const char* rootTag)
{
    // Static, so the returned pointer outlives the call. Each call rewrites the same string, so a
    // pointer is only good until the next call; makeBlob copies the bytes at once. The document
    // names only feedback and tone, which lets PartialParameterListResetsTheRestToDefaults see
    // every other parameter fall back.
    static juce::String text;
    text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + rootTag
         + " presetName=\"Loaded\"><PARAM id=\"feedback\" value=\"0.3\"/><PARAM id=\"tone\" value=\"1234.5\"/></"
         + rootTag + ">";
    return text.toRawUTF8();
}

// gtest builds a new fixture object for every test, and with it a new processor, so no state
// carries from one test to the next.
class StateDocumentTest : public ::testing::Test
{
protected:
    LoopwrightAudioProcessor processor;

    // A state that differs from the defaults everywhere a bad blob could leak.
    void setUp()
    {
        // Named setUp rather than SetUp, so gtest never calls it on its own. Each test that needs
        // this state calls it first; MissingPatchNameReadsAsUnsaved reads the fresh name before
        // doing so.
        setParameter (processor, "feedback", 0.9f);
        setParameter (processor, "mix", 0.1f);
        processor.parameters.state.setProperty (StateKeys::presetName, "Mine", nullptr);
    }

    // A blob wrongly taken up shows here. The patch text sets feedback to 0.3 and the name to
    // "Loaded", and a reset to defaults would bring mix back to 0.5.
    void expectUntouched()
    {
        EXPECT_NEAR (parameterValue (processor, "feedback"), 0.9f, 1e-6f);
        EXPECT_NEAR (parameterValue (processor, "mix"), 0.1f, 1e-6f);
        EXPECT_EQ (processor.getCurrentPresetName(), "Mine");
    }
};
} // namespace

TEST_F (StateDocumentTest, BadBlobsChangeNothing)
{
    setUp();
    const auto good = makeBlob (patchXml ("PARAMETERS"));

    struct Case { const char* what; juce::MemoryBlock blob; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", juce::MemoryBlock() });
    // Magic and count survive but no text follows, so the count promises bytes that are not there.
    cases.push_back ({ "eight bytes", juce::MemoryBlock (good.getData(), 8) });

    // XOR with 0x20 changes one bit of one byte, so each of the four cases misses the magic by
    // exactly one byte. On the letters this flips upper and lower case, so a check that ignored
    // case would let those cases through.
    for (int byte = 0; byte < 4; ++byte)
    {
        // A copy, so the flip never reaches good, which later cases still start from.
        auto wrongMagic = good;
        static_cast<char*> (wrongMagic.getData())[byte] ^= 0x20;
        cases.push_back ({ "wrong magic byte", wrongMagic });
    }

    // The whole text is present, but the count says none of it is.
    cases.push_back ({ "zero length", makeBlob (patchXml ("PARAMETERS"), 0) });
    cases.push_back ({ "negative length", makeBlob (patchXml ("PARAMETERS"), -5) });
    cases.push_back ({ "foreign root tag", makeBlob (patchXml ("SETTINGS")) });
    cases.push_back ({ "not XML", makeBlob ("this is not xml <<<") });
    // Ends inside an attribute, so the parser meets the end of the input before any closing tag.
    cases.push_back ({ "truncated XML", makeBlob ("<?xml version=\"1.0\"?> <PARAMETERS presetName=\"x\"><PARAM id=") });

    // Every case is applied to the same processor in turn, so each must leave the state exactly as
    // setUp made it for the next. SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        applyBlob (processor, c.blob);
        expectUntouched();
    }

    // A null pointer with size zero must be refused without anything being read.
    processor.setStateInformation (nullptr, 0);
    expectUntouched();
}

TEST_F (StateDocumentTest, LowerCaseRootTagIsAccepted)
{
    setUp();
    applyBlob (processor, makeBlob (patchXml ("parameters")));
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Loaded");
}

TEST_F (StateDocumentTest, PartialParameterListResetsTheRestToDefaults)
{
    setUp();
    applyBlob (processor, makeBlob (patchXml ("PARAMETERS")));

    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
    EXPECT_NEAR (parameterValue (processor, "tone"), 1234.5f, 1e-3f);
    // mix was 0.1 after setUp and delay was never set, yet both end at their defaults (0.5 and
    // 4.0). A load therefore replaces the whole parameter set rather than merging into it.
    EXPECT_NEAR (parameterValue (processor, "mix"), 0.5f, 1e-6f);
    EXPECT_NEAR (parameterValue (processor, "delay"), 4.0f, 1e-6f);
}

// A state saved before a parameter was added carries no value for it and
// plays as it did then, with the parameter's default ("Free", "Standard");
// one saved with another value restores it.
TEST_F (StateDocumentTest, LaterParametersReadAsTheirDefaultFromStatesWithoutThemAndRoundTrip)
{
    // Each entry holds the parameter, a value other than its default, and the exact element the
    // save must write for that value.
    struct LaterParameter { const char* id; float setValue; const char* storedText; };
    const LaterParameter laterParameters[] = { { "delaySync", 9.0f, "<PARAM id=\"delaySync\" value=\"9.0\"/>" },
                                               { "driveQuality", 1.0f, "<PARAM id=\"driveQuality\" value=\"1.0\"/>" } };

    for (const auto& later : laterParameters)
    {
        SCOPED_TRACE (later.id);
        // Set away from the default first, so the load below has to reset it rather than merely
        // leave it alone.
        setParameter (processor, later.id, later.setValue);
        applyBlob (processor, makeBlob (patchXml ("PARAMETERS")));
        // The patch text names neither parameter, so each must read 0, its default.
        EXPECT_EQ (parameterValue (processor, later.id), 0.0f);

        setParameter (processor, later.id, later.setValue);
        const auto saved = blobOf (processor);
        // The 8 skips the magic and the count; fromUTF8 then reads up to the blob's trailing zero
        // byte.
        EXPECT_TRUE (juce::String::fromUTF8 ((const char*) saved.getData() + 8).contains (later.storedText));

        // A fresh processor, so the value can only come from the blob.
        LoopwrightAudioProcessor restored;
        applyBlob (restored, saved);
        EXPECT_EQ (parameterValue (restored, later.id), later.setValue);
    }
}

TEST_F (StateDocumentTest, LengthFieldLargerThanTheDataReadsWhatIsThere)
{
    setUp();
    // 1 << 20 declares 1,048,576 bytes, while the blob carries only the short patch text. The load
    // still takes feedback 0.3 from what is there.
    applyBlob (processor, makeBlob (patchXml ("PARAMETERS"), 1 << 20));
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
}

TEST_F (StateDocumentTest, MissingPatchNameReadsAsUnsaved)
{
    // Read before setUp: the name a new processor reports with no patch loaded.
    EXPECT_EQ (processor.getCurrentPresetName(), "UNSAVED PATCH");
    setUp();
    // The document has no presetName attribute, so "Mine" from setUp is replaced by the unsaved
    // name, not kept.
    applyBlob (processor, makeBlob ("<?xml version=\"1.0\"?> <PARAMETERS/>"));
    EXPECT_EQ (processor.getCurrentPresetName(), "UNSAVED PATCH");
}

TEST_F (StateDocumentTest, BlobHasTheHostLayout)
{
    const auto blob = blobOf (processor);
    // The 8 header bytes plus the trailing zero make 9, so more than 9 means at least one byte of
    // text.
    ASSERT_GT (blob.getSize(), 9u);

    const auto* bytes = static_cast<const uint8_t*> (blob.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // Reassembles the count little-endian from bytes 4 to 7. For example, bytes 0x10 0x02 0x00
    // 0x00 give 0x210, that is 528.
    const uint32_t n = (uint32_t) bytes[4] | ((uint32_t) bytes[5] << 8) | ((uint32_t) bytes[6] << 16) | ((uint32_t) bytes[7] << 24);
    // 9 is 4 magic bytes, 4 count bytes and the trailing zero, so the count covers the text alone.
    EXPECT_EQ (n, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) n);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS"));
    // The host blob is written on one line, unlike the indented patch files.
    EXPECT_FALSE (text.containsChar ('\n'));
    int paramElements = 0;
    // The trailing space in "<PARAM " keeps the root "<PARAMETERS" out of the count. The count
    // must equal the number of parameters: one element each.
    for (int i = text.indexOf ("<PARAM "); i >= 0; i = text.indexOf (i + 1, "<PARAM "))
        ++paramElements;
    EXPECT_EQ (paramElements, processor.getParameters().size());
}

TEST_F (StateDocumentTest, RoundTripRestoresEveryParameterAndRootProperty)
{
    LoopwrightAudioProcessor source;
    // A fixed seed, so the values and any failure repeat from run to run.
    juce::Random random (42);

    // setValueNotifyingHost takes normalised values from 0 to 1, which is the range nextFloat
    // gives, so every parameter gets a legal value.
    for (auto* p : source.getParameters())
        p->setValueNotifyingHost (random.nextFloat());

    auto& root = source.parameters.state;
    root.setProperty (StateKeys::presetName, "Night Drive", nullptr);
    root.setProperty (StateKeys::leftReelOffset, -42.5, nullptr);
    root.setProperty (StateKeys::rightReelOffset, 88.25, nullptr);
    root.setProperty (StateKeys::headCenterOffset, 13.0, nullptr);
    root.setProperty (StateKeys::showHelperMessages, false, nullptr);
    // A key the processor does not know; the checks below require it to survive the trip
    // unchanged.
    root.setProperty ("futureKey", "kept", nullptr);

    applyBlob (processor, blobOf (source));

    for (int i = 0; i < source.getParameters().size(); ++i)
    {
        // Each parameter of the source is looked up by its ID in both processors, so the
        // comparison does not depend on where the parameter sits in the restored processor's list.
        auto* expected = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[i]);
        const auto id = expected->getParameterID();
        EXPECT_FLOAT_EQ (parameterValue (processor, id), parameterValue (source, id)) << id;
    }

    const auto& loaded = processor.parameters.state;
    EXPECT_EQ (processor.getCurrentPresetName(), "Night Drive");
    // Properties come back as var. Going through double before float compares the stored number
    // with the float constant.
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::leftReelOffset), -42.5f);
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::rightReelOffset), 88.25f);
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::headCenterOffset), 13.0f);
    EXPECT_FALSE ((bool) loaded.getProperty (StateKeys::showHelperMessages));
    EXPECT_EQ (loaded.getProperty ("futureKey").toString(), "kept");

    // Unknown keys survive a second trip.
    LoopwrightAudioProcessor third;
    applyBlob (third, blobOf (processor));
    EXPECT_EQ (third.parameters.state.getProperty ("futureKey").toString(), "kept");
}

// Text that is not a finite decimal number (hexadecimal, a unit or any
// other text after the number) counts as absent, as "nan" does: never as
// the number it starts with.
TEST_F (StateDocumentTest, ValuesThatAreNotFiniteDecimalNumbersCountAsAbsent)
{
    // 1e999 overflows a double, 1e99999999999 has an exponent beyond any int, and 0x9, 12.5px and
    // 0.3abc begin with a number and then go on. The empty text is included too. Each must be
    // treated as if the attribute were missing.
    const struct
    {
        const char* text;
    } notFinite[] = { { "nan" }, { "NaN" }, { "inf" }, { "-inf" }, { "1e999" }, { "1e99999999999" }, { "0x9" }, { "12.5px" }, { "0.3abc" }, { "" } };

    for (const auto& c : notFinite)
    {
        SCOPED_TRACE (c.text);
        setUp();
        // Set to 12 first, so the fall back to 0 below shows, rather than a value that was 0 all
        // along.
        processor.setPanelProperty (StateKeys::leftReelOffset, 12.0);

        // "drive" sits in a child of another type, which the parameter tree
        // connects to the parameter all the same.
        const juce::String xml = juce::String ("<?xml version=\"1.0\"?> <PARAMETERS leftReelOffset=\"") + c.text
                               + "\" headCenterOffset=\"" + c.text + "\"><PARAM id=\"mix\" value=\"" + c.text
                               + "\"/><OTHER id=\"drive\" value=\"" + c.text
                               + "\"/><PARAM id=\"feedback\" value=\"0.3\"/></PARAMETERS>";
        // The same bad text goes into two root attributes, a PARAM and an OTHER child.
        applyBlob (processor, makeBlob (xml));

        EXPECT_EQ (parameterValue (processor, "mix"), 0.5f);   // the default, as if the PARAM were missing
        // drive's default: the bad value in the OTHER child is dropped just like the one in the
        // PARAM.
        EXPECT_EQ (parameterValue (processor, "drive"), 0.2f);
        // The one good value still loads, so a bad value drops only itself, never the whole blob.
        EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
        EXPECT_EQ (processor.getPanelProperty (StateKeys::leftReelOffset, -1.0), juce::var (0.0));   // home
        EXPECT_EQ (processor.getPanelProperty (StateKeys::headCenterOffset, -1.0), juce::var (0.0));

        // The state written back must contain neither word in any case, so nothing read from the
        // bad text is saved again.
        const auto saved = juce::String::fromUTF8 ((const char*) blobOf (processor).getData() + 8);
        EXPECT_FALSE (saved.containsIgnoreCase ("nan") || saved.containsIgnoreCase ("inf")) << saved;
    }
}

TEST_F (StateDocumentTest, NumbersBeyondSinglePrecisionAreLimitedToTheRange)
{
    setUp();
    // 1e300 fits a double but not a float. The values end at the ends of each range, 120 for delay
    // and -24 for reverbLevel, instead of at infinity. The text has no XML declaration either, and
    // the reader takes it without one.
    applyBlob (processor, makeBlob ("<PARAMETERS><PARAM id=\"delay\" value=\"1e300\"/><PARAM id=\"reverbLevel\" "
                                    "value=\"-1e300\"/></PARAMETERS>"));
    EXPECT_EQ (parameterValue (processor, "delay"), 120.0f);
    EXPECT_EQ (parameterValue (processor, "reverbLevel"), -24.0f);
}

TEST_F (StateDocumentTest, ANaNFromTheHostIsNeverSaved)
{
    processor.setPanelProperty (StateKeys::rightReelOffset, 7.0);
    // A NaN is refused, so the 7 set just before it stays, as checked below.
    processor.setPanelProperty (StateKeys::rightReelOffset, std::numeric_limits<double>::quiet_NaN());
    // Infinity goes to a property never set, so it stays absent and reads back as the fallback
    // rather than as a double.
    processor.setPanelProperty (StateKeys::leftReelOffset, std::numeric_limits<double>::infinity());
    // A NaN parameter value; the save writes the default 0.5 for it instead.
    processor.parameters.getParameter ("mix")->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ ((double) processor.getPanelProperty (StateKeys::rightReelOffset, 0.0), 7.0);
    EXPECT_FALSE (processor.getPanelProperty (StateKeys::leftReelOffset, {}).isDouble());

    const auto blob = blobOf (processor);
    const auto saved = juce::String::fromUTF8 ((const char*) blob.getData() + 8);
    EXPECT_FALSE (saved.containsIgnoreCase ("nan") || saved.containsIgnoreCase ("inf")) << saved;
    EXPECT_TRUE (saved.contains ("<PARAM id=\"mix\" value=\"0.5\"/>")) << saved;

    LoopwrightAudioProcessor restored;
    // A fresh processor reading the blob gets mix 0.5 and the offset 7, so a value refused at the
    // setters never comes back after a reload.
    applyBlob (restored, blob);
    EXPECT_EQ (parameterValue (restored, "mix"), 0.5f);
    EXPECT_EQ ((double) restored.getPanelProperty (StateKeys::rightReelOffset, 0.0), 7.0);
}

TEST_F (StateDocumentTest, HostileBlobsChangeNothing)
{
    setUp();

    // The 12-byte blob that once made the parser read past its buffer.
    const unsigned char overRead[] = { 'V', 'C', '2', '!', 0x87, 0x04, '?', '>', '<', 'P', '>', 0xff };
    // Raw bytes handed over as they are, not built by makeBlob, so the helper adds no zero byte or
    // count of its own.
    processor.setStateInformation (overRead, (int) sizeof (overRead));
    expectUntouched();

    // A name of 1 << 20 characters. Had the blob been taken, the name would no longer be "Mine".
    const auto text = juce::String ("<PARAMETERS presetName=\"") + juce::String::repeatedString ("x", 1 << 20) + "\"/>";
    applyBlob (processor, makeBlob (text));
    expectUntouched();

    // 100,000 opening tags that are never closed, about 1.2 million bytes of text.
    applyBlob (processor, makeBlob (juce::String::repeatedString ("<PARAMETERS>", 100000)));
    expectUntouched();
}

TEST_F (StateDocumentTest, PanelPropertiesFollowTheTreeThroughEveryChange)
{
    // Reads through getPanelProperty with 0.0 as the fallback, so an absent offset reads 0.
    const auto offsetOf = [this] { return (double) processor.getPanelProperty (StateKeys::leftReelOffset, 0.0); };

    processor.setPanelProperty (StateKeys::leftReelOffset, 11.0);
    EXPECT_EQ (offsetOf(), 11.0);

    applyBlob (processor, makeBlob ("<PARAMETERS presetName=\"Restored\" leftReelOffset=\"-5.5\"/>"));
    EXPECT_EQ (offsetOf(), -5.5);
    EXPECT_EQ (processor.getCurrentPresetName(), "Restored");

    // An empty document clears both: the offset reads as the fallback 0 and the name as unsaved.
    applyBlob (processor, makeBlob ("<PARAMETERS/>"));
    EXPECT_EQ (offsetOf(), 0.0);
    EXPECT_EQ (processor.getCurrentPresetName(), "UNSAVED PATCH");

    // Writes straight into the tree are seen too.
    processor.parameters.state.setProperty (StateKeys::leftReelOffset, 3.0, nullptr);
    EXPECT_EQ (offsetOf(), 3.0);
    processor.parameters.state.removeProperty (StateKeys::leftReelOffset, nullptr);
    EXPECT_EQ (offsetOf(), 0.0);
}

TEST_F (StateDocumentTest, StoredTextBecomesTheNumbersAndSwitchesThePanelReads)
{
    // The offset text has spaces around it and still reads as the number 12.5. showHelperMessages
    // holds the smallest 32-bit int, and a non-zero integer reads as true.
    applyBlob (processor, makeBlob ("<PARAMETERS leftReelOffset=\"  12.5 \" showHelperMessages=\"-2147483648\">"
                                    "<PARAM id=\"mix\" value=\"0.25\"/></PARAMETERS>"));

    const auto offset = processor.getPanelProperty (StateKeys::leftReelOffset, {});
    EXPECT_TRUE (offset.isDouble());
    EXPECT_EQ ((double) offset, 12.5);
    EXPECT_TRUE (processor.getPanelProperty (StateKeys::showHelperMessages, {}).isBool());
    EXPECT_TRUE ((bool) processor.getPanelProperty (StateKeys::showHelperMessages, false));
    EXPECT_EQ (parameterValue (processor, "mix"), 0.25f);
}

// The parameter tree takes a parameter's value from the last child that
// names it; a state naming one twice plays that value and is written back
// with the parameter once. Children of parameters this build does not know
// are kept as they came.
TEST_F (StateDocumentTest, AParameterNamedTwiceIsWrittenOnceWithTheValueThatPlays)
{
    // mix appears twice, 0.2 and then 0.75. future, which the processor does not know, also
    // appears twice.
    applyBlob (processor, makeBlob ("<PARAMETERS><PARAM id=\"mix\" value=\"0.2\"/><PARAM id=\"feedback\" value=\"0.3\"/>"
                                    "<PARAM id=\"mix\" value=\"0.75\"/><PARAM id=\"future\" value=\"1\"/>"
                                    "<PARAM id=\"future\" value=\"2\"/></PARAMETERS>"));
    EXPECT_EQ (parameterValue (processor, "mix"), 0.75f);

    const auto saved = juce::String::fromUTF8 ((const char*) blobOf (processor).getData() + 8);
    // Counts occurrences, resuming one character after each match.
    const auto count = [&saved] (const juce::String& text) {
        int found = 0;

        for (int at = saved.indexOf (text); at >= 0; at = saved.indexOf (at + 1, text))
            ++found;

        return found;
    };
    // mix is written once, with the value that plays.
    EXPECT_EQ (count ("id=\"mix\""), 1) << saved;
    EXPECT_TRUE (saved.contains ("<PARAM id=\"mix\" value=\"0.75\"/>")) << saved;
    EXPECT_EQ (count ("id=\"future\""), 2) << saved;

    LoopwrightAudioProcessor restored;
    // A processor loading the saved state plays 0.75 too.
    applyBlob (restored, blobOf (processor));
    EXPECT_EQ (parameterValue (restored, "mix"), 0.75f);
}
