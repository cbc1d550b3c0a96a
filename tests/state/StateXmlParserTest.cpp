// The parser for state blobs and patch files: every well-formed document
// reads as juce::XmlDocument read it, and hostile text is refused without
// harm.

#include "state/StateXmlParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Passes the pointer and the byte count rather than a C string, so a zero byte inside the text
// reaches the parser instead of ending the input early.
juce::ValueTree parseText (const std::string& text)
{
    return StateXmlParser::parse (text.data(), text.size());
}

// The reference reading is the framework's own parser on the same bytes decoded as UTF-8. It gives
// an invalid tree when parseXML returns null, so a document that we accept and the framework
// rejects fails the equivalence check.
juce::ValueTree parseWithJuce (const std::string& text)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

// Each document must parse to a valid tree and match the framework's tree in type, properties and
// children. Comments, text, CDATA, a DOCTYPE, prefixed names and whatever follows the root
// therefore have to come out the same way.
TEST (StateXmlParser, WellFormedDocumentsReadAsTheFrameworkReadsThem)
{
    const std::string blobText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS presetName=\"Night Drive\" "
                                 "leftReelOffset=\"-42.5\"><PARAM id=\"delay\" value=\"0.25\"/><PARAM id=\"mix\" value=\"1.0\"/></PARAMETERS>";

    // Carriage-return line ends, blank lines and an attribute continued on the next line, as a
    // saved patch file has them.
    const std::string patchText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS presetName=\"01 - Silver Slap\" leftReelOffset=\"-18.0\"\r\n"
                                  "            rightReelOffset=\"18.0\">\r\n  <PARAM id=\"delay\" value=\"0.1350000053644180\"/>\r\n</PARAMETERS>\r\n";

    const char* const cases[] = {
        "<PARAMETERS/>",
        "  \n\t<?xml version=\"1.0\"?>\n<PARAMETERS a=\"1\"/>",
        "<PARAMETERS name=\"Tom &amp; Jerry &lt;3 &quot;live&quot; &apos;93 &#x41;&#66;\"/>",
        "<PARAMETERS name='single quoted'/>",
        "<!-- saved by hand --><PARAMETERS><!-- a comment --><PARAM id=\"mix\" value=\"0.3\"/></PARAMETERS>",
        "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS><PARAMETERS/>",
        "<!DOCTYPE PARAMETERS [<!ATTLIST PARAMETERS presetName CDATA \"from the DTD\">]><PARAMETERS/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PARAMETERS presetName=\"Caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb8\"/>",
        "<PARAMETERS>text is dropped<![CDATA[ and so is this ]]><PARAM id=\"x\"><deeper a=\"b\"/></PARAM></PARAMETERS>",
        "<PARAMETERS><PARAM id=\"mix\" value=\"0.3\"/></PARAMETERS> anything after the document is ignored <",
        "<ns:PARAMETERS xmlns:ns=\"urn:x\" ns:key=\"v\"/>",
    };

    // ASSERT_TRUE ends the whole test at the first document we refuse, since comparing an invalid
    // tree would tell nothing more; SCOPED_TRACE puts the text into any failure message.
    for (const auto& text : { blobText, patchText })
    {
        SCOPED_TRACE (text);
        const auto ours = parseText (text);
        ASSERT_TRUE (ours.isValid());
        EXPECT_TRUE (ours.isEquivalentTo (parseWithJuce (text)));
    }

    for (const auto* text : cases)
    {
        SCOPED_TRACE (text);
        const auto ours = parseText (text);
        ASSERT_TRUE (ours.isValid());
        EXPECT_TRUE (ours.isEquivalentTo (parseWithJuce (text))) << ours.toXmlString();
    }
}

// The three leading bytes must be skipped. A zero byte ends the document, so whatever follows it
// does not make the parse fail.
TEST (StateXmlParser, AByteOrderMarkAndAZeroByteEndAreAccepted)
{
    const std::string withMark = "\xef\xbb\xbf<PARAMETERS a=\"1\"/>";
    EXPECT_TRUE (parseText (withMark).isValid());

    const std::string withZero = std::string ("<PARAMETERS a=\"1\"/>") + '\0' + "\xff\xfe garbage";
    EXPECT_TRUE (parseText (withZero).isValid());
}

TEST (StateXmlParser, HostileTextIsRefused)
{
    // Three nested entities each repeat the one before ten times, so &c; would expand to 10 × 10 ×
    // 10 = 1000 characters. The case expects any entity declaration to be refused, not only a
    // large expansion.
    const std::string entityBomb = "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY a \"aaaaaaaaaa\">"
                                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                                   "<PARAMETERS presetName=\"&c;\"/>";
    const std::string externalEntity = "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY secret SYSTEM \"/etc/passwd\">]>"
                                       "<PARAMETERS presetName=\"&secret;\"/>";

    std::string manyAttributes = "<PARAMETERS";
    // The <= makes maximumAttributesPerElement + 1 attributes: a limit of 64 gives a0 to a64, one
    // past it.
    for (int i = 0; i <= StateXmlParser::maximumAttributesPerElement; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"\"";
    manyAttributes += "/>";

    // The attribute value alone is maximumDocumentBytes long, so the tag and quotes around it push
    // the whole document past the limit.
    const std::string oversized = "<PARAMETERS presetName=\"" + std::string (StateXmlParser::maximumDocumentBytes, 'x') + "\"/>";

    // Every text here must give an invalid tree. The second UTF-8 case passes an explicit length
    // of 6, so the last byte after five ASCII characters is included. The nesting cases go one
    // level past maximumDepth, and then 300000 unclosed open tags, which the parser must refuse by
    // returning rather than crashing.
    const struct { const char* what; std::string text; } cases[] = {
        { "empty", "" },
        { "white space only", " \r\n\t " },
        { "a lone 0xff byte", std::string ("<?xml version=\"1.0\"?><PARAMETERS a=\"\xff\"/>") },
        { "invalid UTF-8 after a valid start", std::string ("?><P>\xff", 6) },
        { "an overlong form", "<PARAMETERS a=\"\xc0\xaf\"/>" },
        { "a surrogate", "<PARAMETERS a=\"\xed\xa0\x80\"/>" },
        { "a sequence cut short at the end", "<PARAMETERS/>\xe2\x82" },
        { "a truncated document", "<PARAMETERS presetName=\"x\"><PARAM id=" },
        { "mismatched tags", "<PARAMETERS><PARAM></PARAMETERS></PARAM>" },
        { "a duplicated attribute", "<PARAMETERS a=\"1\" a=\"2\"/>" },
        { "an undefined entity", "<PARAMETERS a=\"&undefined;\"/>" },
        { "entity declarations", entityBomb },
        { "an external entity", externalEntity },
        { "nesting deeper than a state", repeated ("<a>", StateXmlParser::maximumDepth + 1) + repeated ("</a>", StateXmlParser::maximumDepth + 1) },
        { "nesting to exhaust the stack", repeated ("<a>", 300000) },
        { "too many attributes", manyAttributes },
        { "more than 1 MiB", oversized },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (parseText (c.text).isValid()) << c.what;
}

// parseStateDocument also requires a PARAMETERS root compared without case, so lower case passes
// and any other name is refused.
TEST (StateXmlParser, StateDocumentsNeedAParametersRootInAnyCase)
{
    const std::string lower = "<parameters/>", other = "<SETTINGS/>";
    EXPECT_TRUE (StateXmlParser::parseStateDocument (lower.data(), lower.size()).isValid());
    EXPECT_FALSE (StateXmlParser::parseStateDocument (other.data(), other.size()).isValid());
}
