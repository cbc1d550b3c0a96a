#include "state/StateXmlParser.h"
#include "state/StateKeys.h"
#include "io/Utf8Text.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool isXmlWhiteSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Builds the tree from expat's element events. Each open element is on the
// stack; a closed one is already attached to its parent.
class TreeBuilder
{
public:
    TreeBuilder()
        : parser (XML_ParserCreate ("UTF-8"))   // overrides whatever encoding the text declares
    {
        if (parser == nullptr)
            return;

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetEntityDeclHandler (parser, entityDeclared);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    ~TreeBuilder()
    {
        if (parser != nullptr)
            XML_ParserFree (parser);
    }

    TreeBuilder (const TreeBuilder&) = delete;
    TreeBuilder& operator= (const TreeBuilder&) = delete;

    juce::ValueTree parse (const char* text, size_t numBytes)
    {
        if (parser == nullptr)
            return {};

        const auto status = XML_Parse (parser, text, (int) numBytes, XML_TRUE);

        // Stopping once the document element closed ends the parse with
        // "aborted"; anything after it is ignored, as juce::XmlDocument does.
        const bool complete = status == XML_STATUS_OK
                              || (XML_GetErrorCode (parser) == XML_ERROR_ABORTED && documentClosed);

        return complete && ! refused ? root : juce::ValueTree();
    }

private:
    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*> (userData)->open (name, attributes);
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->close();
    }

    // Entity declarations are the way to blow a small document up into a
    // huge one, and the program never writes any; a document with them is
    // refused.
    static void XMLCALL entityDeclared (void* userData, const XML_Char*, int, const XML_Char*, int,
                                        const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
    }

    void open (const XML_Char* name, const XML_Char** attributes)
    {
        if ((int) openElements.size() >= StateXmlParser::maximumDepth)
            return refuse();

        juce::ValueTree element { juce::Identifier (juce::String::fromUTF8 (name)) };

        // Only the attributes the text holds: defaults that a DTD in the
        // document declares are not applied (juce::XmlDocument does not).
        const int specified = XML_GetSpecifiedAttributeCount (parser);

        for (int i = 0; i < specified && attributes[i] != nullptr; i += 2)
        {
            if (i / 2 >= StateXmlParser::maximumAttributesPerElement)
                return refuse();

            element.setProperty (juce::String::fromUTF8 (attributes[i]),
                                 juce::String::fromUTF8 (attributes[i + 1]), nullptr);
        }

        if (openElements.empty())
            root = element;
        else
            openElements.back().appendChild (element, nullptr);

        openElements.push_back (element);
    }

    void close()
    {
        // expat may still report the end of an empty element after a stop.
        if (refused || openElements.empty())
            return;

        openElements.pop_back();

        if (openElements.empty())
        {
            documentClosed = true;
            XML_StopParser (parser, XML_FALSE);
        }
    }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    XML_Parser parser;
    juce::ValueTree root;
    std::vector<juce::ValueTree> openElements;
    bool documentClosed = false;
    bool refused = false;
};
} // namespace

namespace StateXmlParser
{
juce::ValueTree parse (const char* text, size_t numBytes, size_t maximumBytes)
{
    // expat takes the length as an int.
    if (text == nullptr || numBytes > maximumBytes || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    // The text ends at the first zero byte, as a juce::String made from it
    // would.
    if (const void* zero = std::memchr (text, 0, numBytes))
        numBytes = (size_t) (static_cast<const char*> (zero) - text);

    if (numBytes >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        numBytes -= 3;
    }

    while (numBytes > 0 && isXmlWhiteSpace (*text))
    {
        ++text;
        --numBytes;
    }

    if (numBytes == 0 || ! Utf8Text::isValid (text, numBytes))
        return {};

    return TreeBuilder().parse (text, numBytes);
}

juce::ValueTree parseStateDocument (const char* text, size_t numBytes)
{
    auto tree = parse (text, numBytes);

    if (! tree.isValid() || ! tree.getType().toString().equalsIgnoreCase (StateKeys::treeType))
        return {};

    return tree;
}
}
