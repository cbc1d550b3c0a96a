/*
 * Checks what the settings reader makes of fuzzer bytes. A damaged reading must carry no values.
 * Every value goes through the framework's XML parser, and one that starts with '<' must parse.
 * Writing the values and reading them back must give the same status and values. A good reading's
 * stored state is then base64-decoded and handed to stateBlob. The first problem found is
 * returned; an empty string means none.
 */
#include "tests/fuzz/SettingsFileEntryPoint.h"

#include "app/files/SettingsDocument.h"

namespace
{
using Status = SettingsDocument::Status;

juce::String checkValuesForTheFramework (const juce::StringPairArray& values)
{
    for (const auto& value : values.getAllValues())
    {
        // Every value is parsed, not only XML-looking ones, so the parser itself meets each value.
        const auto element = juce::parseXML (value);

        // Leading whitespace is trimmed first, so " <a/>" must parse as well.
        if (value.trimStart().startsWithChar ('<') && element == nullptr)
            return "a value that looks like XML does not parse in the framework: " + value.substring (0, 200);
    }

    return {};
}

juce::String checkWrittenFileReadsBack (const SettingsDocument::Reading& reading)
{
    const auto written = SettingsDocument::write (reading.values);
    const auto again = SettingsDocument::read (written.getData(), written.getSize());

    if (again.status != reading.status || again.values != reading.values)
        return "the settings do not read back as the application writes them";

    return {};
}
} // namespace

namespace FuzzEntryPoints
{
juce::String settingsFile (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size)
{
    const auto reading = SettingsDocument::read (data, size);

    // A damaged file may hand on nothing; any value it does hand on is a problem.
    if (reading.status == Status::damaged)
        return reading.values.size() == 0 ? juce::String() : "a damaged file handed on values";

    if (const auto problem = checkValuesForTheFramework (reading.values); problem.isNotEmpty())
        return problem;

    if (const auto problem = checkWrittenFileReadsBack (reading); problem.isNotEmpty())
        return problem;

    const auto storedState = reading.values[SettingsDocument::storedStateKey];
    juce::MemoryBlock blob;

    // Only a good reading whose stored state decodes to a non-empty blob reaches the processor;
    // every other case ends here with no problem.
    if (reading.status == Status::good && blob.fromBase64Encoding (storedState) && ! blob.isEmpty())
        return stateBlob (processor, static_cast<const uint8_t*> (blob.getData()), blob.getSize());

    return {};
}
}
