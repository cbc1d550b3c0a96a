/*
 * Writes the data into a ReplacementFile and puts it in place over the target, passing on the
 * first failure's result.
 */
#include "io/AtomicFile.h"
#include "io/ReplacementFile.h"

namespace AtomicFile
{
juce::Result replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    ReplacementFile replacement (target);

    if (const auto created = replacement.create(); created.failed())
        return created;

    replacement.createStream()->write (data.getData(), data.getSize());
    return replacement.putInPlace();
}
}
