/*
 * Reads a whole saved document into memory, capped at the parser's size limit. Any other outcome
 * becomes a failed juce::Result whose text names the file and the reason.
 */
#include "state/DocumentFile.h"
#include "state/StateXmlParser.h"

#include "io/SmallFileReader.h"

namespace
{
juce::String describeReadFailure (const juce::String& what, SmallFileReader::Outcome outcome, const juce::File& file)
{
    using Outcome = SmallFileReader::Outcome;
    const auto path = file.getFullPathName();

    switch (outcome)
    {
        case Outcome::missing:        return what + " not found: " + path;
        case Outcome::notRegularFile: return what + " is not a regular file: " + path;
        // Shifting by 20 divides by 1,048,576, so a limit of exactly 1,048,576 bytes prints as 1.
        case Outcome::tooLarge:       return what + " is larger than a saved document can be ("
                                             + juce::String (StateXmlParser::maximumDocumentBytes >> 20) + " MiB): " + path;
        // readBytes calls this only when the outcome is not read, so of these two only unreadable
        // arrives, and it takes the generic message below.
        case Outcome::read:
        case Outcome::unreadable:     break;
    }

    return "cannot read " + what + ": " + path;
}
} // namespace

namespace DocumentFile
{
juce::Result readBytes (const juce::String& what, const juce::File& file, juce::MemoryBlock& data)
{
    const auto outcome = SmallFileReader::read (file, StateXmlParser::maximumDocumentBytes, data);
    return outcome == SmallFileReader::Outcome::read ? juce::Result::ok()
                                                     : juce::Result::fail (describeReadFailure (what, outcome, file));
}
}
