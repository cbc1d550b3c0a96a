#include "app/files/SettingsDocument.h"

#include "app/files/StoredStateText.h"
#include "app/files/TempoSetting.h"
#include "io/NumberText.h"
#include "state/StateBlob.h"
#include "state/StateXmlParser.h"

#include <juce_data_structures/juce_data_structures.h>

#include <limits>
#include <optional>

namespace
{
constexpr const char* documentTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
const juce::Identifier nameAttribute ("name");
const juce::Identifier valueAttribute ("val");

// The framework's XML reader skips white space and then gives up unless it
// finds "<": only such a text can reach its element parser.
bool looksLikeXml (const juce::String& value)
{
    return value.trimStart().startsWithChar ('<');
}

// A window position as the framework reads it (an int, from leading
// decimal digits) only when it is written as one: the framework would read
// "0x40" or "1e3" as 0 or 1, and wrap a number beyond an int round.
bool isWindowPosition (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto digits = trimmed.startsWithChar ('-') ? trimmed.substring (1) : trimmed;
    const auto number = NumberText::decimal (trimmed);

    return digits.isNotEmpty() && digits.containsOnly ("0123456789") && number.has_value()
           && *number >= (double) std::numeric_limits<int>::min() && *number <= (double) std::numeric_limits<int>::max();
}

bool isAscii (const juce::String& name)
{
    for (auto c : name)
        if (c > 127)
            return false;

    return true;
}

// The framework's XML reader takes only ASCII letters, digits and "_-.:" in
// names, where XML allows letters of every script: an element with other
// names would not read back when the framework reads the value. (The tree
// is at most StateXmlParser::maximumDepth deep.)
bool hasNamesTheFrameworkReads (const juce::ValueTree& element)
{
    if (! isAscii (element.getType().toString()))
        return false;

    for (int i = 0; i < element.getNumProperties(); ++i)
        if (! isAscii (element.getPropertyName (i).toString()))
            return false;

    for (const auto& child : element)
        if (! hasNamesTheFrameworkReads (child))
            return false;

    return true;
}

std::unique_ptr<juce::XmlElement> elementOf (const juce::ValueTree& tree)
{
    return tree.isValid() && hasNamesTheFrameworkReads (tree) ? tree.createXml() : nullptr;
}

std::unique_ptr<juce::XmlElement> parseElement (const juce::String& text)
{
    return elementOf (StateXmlParser::parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), SettingsDocument::maximumBytes));
}

// An element in one line, as the window's settings hold the audio setup.
juce::String singleLine (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The value as it is handed on: a value that looks like XML becomes the
// element as the framework writes it, or nothing when it is not XML.
std::optional<juce::String> safeValue (const juce::String& value)
{
    if (! looksLikeXml (value))
        return value;

    if (const auto element = parseElement (value))
        return singleLine (*element);

    return std::nullopt;
}

// A VALUE's value: its first element, or else its "val" attribute.
std::optional<juce::String> valueOf (const juce::ValueTree& entry)
{
    if (entry.getNumChildren() == 0)
        return safeValue (entry.getProperty (valueAttribute).toString());

    if (const auto element = elementOf (entry.getChild (0)))
        return singleLine (*element);

    return std::nullopt;
}
} // namespace

namespace SettingsDocument
{
Reading read (const void* data, size_t numBytes)
{
    const auto document = StateXmlParser::parse (static_cast<const char*> (data), numBytes, maximumBytes);

    if (! document.isValid() || ! document.getType().toString().equalsIgnoreCase (documentTag))
        return {};

    Reading reading;

    for (const auto& entry : document)
    {
        const auto name = entry.getProperty (nameAttribute).toString();

        if (! entry.getType().toString().equalsIgnoreCase (valueTag) || name.isEmpty())
            continue;

        const auto value = valueOf (entry);

        if (! value.has_value())
            return {};

        reading.values.set (name, *value);
    }

    // A tempo the application cannot use is left out: the tempo starts at
    // 120 BPM as on a first start, and everything else is kept.
    if (reading.values.containsKey (TempoSetting::key) && ! TempoSetting::parse (reading.values[TempoSetting::key]))
        reading.values.remove (TempoSetting::key);

    // So is a window position that is not a number of pixels: without it
    // the window opens centred.
    for (const auto* key : { "windowX", "windowY" })
        if (reading.values.containsKey (key) && ! isWindowPosition (reading.values[key]))
            reading.values.remove (key);

    const bool hasState = reading.values.containsKey (storedStateKey);
    reading.status = hasState && ! isRestorableState (reading.values[storedStateKey]) ? Status::stateDamaged
                                                                                      : Status::good;
    return reading;
}

juce::MemoryBlock write (const juce::StringPairArray& values)
{
    juce::XmlElement document (documentTag);

    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = document.createNewChildElement (valueTag);
        const auto& value = values.getAllValues()[i];
        entry->setAttribute (nameAttribute, values.getAllKeys()[i]);

        // A value that is an XML element is written as that element.
        if (auto element = looksLikeXml (value) ? parseElement (value) : nullptr)
            entry->addChildElement (element.release());
        else
            entry->setAttribute (valueAttribute, value);
    }

    juce::MemoryOutputStream text;
    document.writeTo (text, {});
    return text.getMemoryBlock();
}

bool isRestorableState (const juce::String& text)
{
    juce::MemoryBlock blob;
    return StoredStateText::decode (text, blob) && StateBlob::read (blob.getData(), blob.getSize()).isValid();
}
}
