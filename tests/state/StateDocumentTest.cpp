// The state blob: what the host stores and hands back, and every way a bad
// blob is refused without touching the current state.

#include "engine/LoopwrightAudioProcessor.h"
#include "state/StateKeys.h"
#include "../support/ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ProcessorTestUtils;

namespace
{
// Builds a blob the way the host would store one: "VC2!", the byte count,
// the XML text and a zero byte. `declaredLength` overrides the count.
juce::MemoryBlock makeBlob (const juce::String& xml, std::optional<int> declaredLength = std::nullopt)
{
    const auto utf8 = xml.toRawUTF8();
    const auto size = (uint32_t) std::strlen (utf8);
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length field counts only the XML bytes and leaves out the trailing zero, which is why
    // BlobHasTheHostLayout expects it to equal the blob size minus 9.
    out.writeInt (declaredLength.value_or ((int) size));
    out.write (utf8, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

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

// Returns a pointer into one static string that each call overwrites, so it must be used before
// the next call; here makeBlob copies it straight into a juce::String. Only feedback and tone are
// listed, so every other parameter is absent from the patch.
const char* patchXml (const char* rootTag)
{
    static juce::String text;
    text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + rootTag
         + " presetName=\"Loaded\"><PARAM id=\"feedback\" value=\"0.3\"/><PARAM id=\"tone\" value=\"1234.5\"/></"
         + rootTag + ">";
    return text.toRawUTF8();
}

class StateDocumentTest : public ::testing::Test
{
protected:
    LoopwrightAudioProcessor processor;

    // A state that differs from the defaults everywhere a bad blob could leak.
    void setUp()
    {
        // The gtest fixture hook is SetUp, so this lowercase setUp only runs where a test calls it
        // by hand.
        setParameter (processor, "feedback", 0.9f);
        setParameter (processor, "mix", 0.1f);
        processor.parameters.state.setProperty (StateKeys::presetName, "Mine", nullptr);
    }

    // Checks the three values setUp planted; a bad blob that leaked into any of them would show
    // here.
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
    // Only the magic and the length field, with no XML after them.
    cases.push_back ({ "eight bytes", juce::MemoryBlock (good.getData(), 8) });

    for (int byte = 0; byte < 4; ++byte)
    {
        auto wrongMagic = good;
        // XOR with 0x20 flips one bit in a single magic byte per case, so each of the four
        // positions is shown to be checked on its own.
        static_cast<char*> (wrongMagic.getData())[byte] ^= 0x20;
        cases.push_back ({ "wrong magic byte", wrongMagic });
    }

    cases.push_back ({ "zero length", makeBlob (patchXml ("PARAMETERS"), 0) });
    cases.push_back ({ "negative length", makeBlob (patchXml ("PARAMETERS"), -5) });
    cases.push_back ({ "foreign root tag", makeBlob (patchXml ("SETTINGS")) });
    cases.push_back ({ "not XML", makeBlob ("this is not xml <<<") });
    cases.push_back ({ "truncated XML", makeBlob ("<?xml version=\"1.0\"?> <PARAMETERS presetName=\"x\"><PARAM id=") });

    // All cases run one after another on the same processor, so SCOPED_TRACE labels which blob
    // broke the untouched state.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        applyBlob (processor, c.blob);
        expectUntouched();
    }

    // A null pointer with size zero must be refused like the empty block.
    processor.setStateInformation (nullptr, 0);
    expectUntouched();
}

TEST_F (StateDocumentTest, LowerCaseRootTagIsAccepted)
{
    setUp();
    // The same patch with the root tag in lower case still loads both the parameters and the
    // preset name.
    applyBlob (processor, makeBlob (patchXml ("parameters")));
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Loaded");
}

TEST_F (StateDocumentTest, PartialParameterListResetsTheRestToDefaults)
{
    setUp();
    // The patch sets only feedback and tone, so mix, which setUp moved to 0.1, has to fall back to
    // its default of 0.5, and delay to 4.0.
    applyBlob (processor, makeBlob (patchXml ("PARAMETERS")));

    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
    EXPECT_NEAR (parameterValue (processor, "tone"), 1234.5f, 1e-3f);
    EXPECT_NEAR (parameterValue (processor, "mix"), 0.5f, 1e-6f);
    EXPECT_NEAR (parameterValue (processor, "delay"), 4.0f, 1e-6f);
}

TEST_F (StateDocumentTest, LengthFieldLargerThanTheDataReadsWhatIsThere)
{
    setUp();
    // 1 << 20 declares 1048576 bytes, far more than the blob holds; the load still gets feedback
    // 0.3 from the bytes that are there.
    applyBlob (processor, makeBlob (patchXml ("PARAMETERS"), 1 << 20));
    EXPECT_NEAR (parameterValue (processor, "feedback"), 0.3f, 1e-6f);
}

TEST_F (StateDocumentTest, MissingPatchNameReadsAsUnsaved)
{
    // A fresh processor reports this name, and a loaded root with no presetName replaces setUp's
    // "Mine" with it again.
    EXPECT_EQ (processor.getCurrentPresetName(), "UNSAVED PATCH");
    setUp();
    applyBlob (processor, makeBlob ("<?xml version=\"1.0\"?> <PARAMETERS/>"));
    EXPECT_EQ (processor.getCurrentPresetName(), "UNSAVED PATCH");
}

TEST_F (StateDocumentTest, BlobHasTheHostLayout)
{
    const auto blob = blobOf (processor);
    // More than 9 bytes means at least one XML byte beyond the 4 magic bytes, 4 length bytes and
    // the trailing zero.
    ASSERT_GT (blob.getSize(), 9u);

    const auto* bytes = static_cast<const uint8_t*> (blob.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // Rebuilds the length field as a little-endian 32-bit value from bytes 4 to 7.
    const uint32_t n = (uint32_t) bytes[4] | ((uint32_t) bytes[5] << 8) | ((uint32_t) bytes[6] << 16) | ((uint32_t) bytes[7] << 24);
    // For example, a 1000-byte blob must declare 991 XML bytes.
    EXPECT_EQ (n, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) n);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS"));
    // No newline means the XML is written on a single line.
    EXPECT_FALSE (text.containsChar ('\n'));
    int paramElements = 0;
    // The search text ends in a space so the "<PARAMETERS" root is not counted; only PARAM
    // elements are.
    for (int i = text.indexOf ("<PARAM "); i >= 0; i = text.indexOf (i + 1, "<PARAM "))
        ++paramElements;
    EXPECT_EQ (paramElements, 22);
}

TEST_F (StateDocumentTest, RoundTripRestoresEveryParameterAndRootProperty)
{
    LoopwrightAudioProcessor source;
    // The fixed seed makes the random parameter values the same on every run.
    juce::Random random (42);

    for (auto* p : source.getParameters())
        p->setValueNotifyingHost (random.nextFloat());

    auto& root = source.parameters.state;
    root.setProperty (StateKeys::presetName, "Night Drive", nullptr);
    root.setProperty (StateKeys::leftReelOffset, -42.5, nullptr);
    root.setProperty (StateKeys::rightReelOffset, 88.25, nullptr);
    root.setProperty (StateKeys::headCenterOffset, 13.0, nullptr);
    root.setProperty (StateKeys::showHelperMessages, false, nullptr);
    // A key the code has no constant for, used to show that unknown properties are carried
    // through.
    root.setProperty ("futureKey", "kept", nullptr);

    applyBlob (processor, blobOf (source));

    for (int i = 0; i < source.getParameters().size(); ++i)
    {
        // Compares each value by parameter ID rather than by position, reading both processors
        // through the same helper.
        auto* expected = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[i]);
        const auto id = expected->getParameterID();
        EXPECT_FLOAT_EQ (parameterValue (processor, id), parameterValue (source, id)) << id;
    }

    const auto& loaded = processor.parameters.state;
    EXPECT_EQ (processor.getCurrentPresetName(), "Night Drive");
    // The property comes back as a var, so it is read as a double and then narrowed to float for
    // the comparison.
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::leftReelOffset), -42.5f);
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::rightReelOffset), 88.25f);
    EXPECT_FLOAT_EQ ((float) (double) loaded.getProperty (StateKeys::headCenterOffset), 13.0f);
    EXPECT_FALSE ((bool) loaded.getProperty (StateKeys::showHelperMessages));
    EXPECT_EQ (loaded.getProperty ("futureKey").toString(), "kept");

    // Unknown keys survive a second trip.
    LoopwrightAudioProcessor third;
    // The blob from the processor that was itself restored, so an unknown key has to survive being
    // written out a second time.
    applyBlob (third, blobOf (processor));
    EXPECT_EQ (third.parameters.state.getProperty ("futureKey").toString(), "kept");
}
