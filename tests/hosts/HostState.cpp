/*
 * Reads the product's state blob out of a host's saved state, and writes a new one back in, for
 * either plug-in format. For VST3 the host state is JUCE's binary-wrapped XML, whose IComponent
 * child holds the blob as base 64 text. For LV2 it is Turtle text, in which the blob sits in base
 * 64 between the state-string key and the next double quote. withSettings builds a PARAMETERS tree
 * and passes it through blobFromXml and withPluginBlob into the plug-in's current host state.
 * Callers find out about a failure only from getting an empty block back.
 */
#include "HostState.h"

namespace
{
const char* const vst3ComponentTag = "IComponent";

// The LV2 wrapper stores the blob, base 64, as the plug-in's state string:
//     <https://ombrevane.audio/plugins/ombrevane:StateString> "....."
const juce::String lv2StateKey = "plugins/ombrevane:StateString> \"";

juce::MemoryBlock fromBase64 (const juce::String& text)
{
    juce::MemoryBlock block;

    // Malformed base 64 gives an empty block, never a partly decoded one.
    if (! block.fromBase64Encoding (text))
        return {};

    return block;
}

// Where the LV2 state string's text starts and ends, or -1.
juce::Range<int> lv2StateText (const juce::String& turtle)
{
    const int key = turtle.indexOf (lv2StateKey);

    if (key < 0)
        return { -1, -1 };

    // start is the first character after the key's opening quote; end is the next double quote
    // from there, or -1 when none follows.
    const int start = key + lv2StateKey.length();
    const int end = turtle.indexOfChar (start, '"');
    return { start, end };
}
} // namespace

namespace HostState
{
juce::MemoryBlock pluginBlob (PluginKind kind, const juce::MemoryBlock& hostState)
{
    if (kind == PluginKind::vst3)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        // getChildByName returns only the first child with this tag.
        const auto* component = xml != nullptr ? xml->getChildByName (vst3ComponentTag) : nullptr;
        return component != nullptr ? fromBase64 (component->getAllSubText()) : juce::MemoryBlock();
    }

    const auto turtle = hostState.toString();
    const auto text = lv2StateText (turtle);
    // Both bounds matter: a missing key gives start -1, and end == start means an empty string
    // with nothing to decode.
    return text.getStart() >= 0 && text.getEnd() > text.getStart() ? fromBase64 (turtle.substring (text.getStart(), text.getEnd()))
                                                                    : juce::MemoryBlock();
}

juce::MemoryBlock withPluginBlob (PluginKind kind, const juce::MemoryBlock& hostState, const juce::MemoryBlock& blob)
{
    if (kind == PluginKind::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

        if (xml == nullptr)
            return {};

        // Removing every existing IComponent child first leaves exactly one, so pluginBlob's
        // first-match lookup reads the new blob.
        xml->deleteAllChildElementsWithTagName (vst3ComponentTag);
        xml->createNewChildElement (vst3ComponentTag)->addTextElement (blob.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    const auto turtle = hostState.toString();
    const auto text = lv2StateText (turtle);

    // Unlike pluginBlob, an empty existing string passes here, so a blank state string can still
    // be filled.
    if (text.getStart() < 0 || text.getEnd() < text.getStart())
        return {};

    const auto replaced = turtle.replaceSection (text.getStart(), text.getLength(), blob.toBase64Encoding());
    // The block holds the UTF-8 bytes without a terminating null.
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

juce::MemoryBlock blobFromXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

juce::MemoryBlock withSettings (PluginKind kind, juce::AudioPluginInstance& plugin, const std::map<juce::String, float>& settings)
{
    juce::XmlElement tree ("PARAMETERS");

    // Only the IDs in `settings` get a PARAM child; all other parameters are left out of the tree.
    for (const auto& [id, value] : settings)
    {
        auto* parameter = tree.createNewChildElement ("PARAM");
        parameter->setAttribute ("id", id);
        parameter->setAttribute ("value", value);
    }

    juce::MemoryBlock hostState;
    // The plug-in's current host state supplies the wrapping, and only the blob inside it is
    // replaced.
    plugin.getStateInformation (hostState);
    return withPluginBlob (kind, hostState, blobFromXml (tree));
}
} // namespace HostState
