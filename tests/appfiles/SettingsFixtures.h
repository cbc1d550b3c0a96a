#pragma once

// Settings files as the desktop application has always written them (through
// the framework's properties file), and ways to damage them.

#include "../support/ProcessorTestUtils.h"
#include "../support/TemporaryFolder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <ostream>

// How failed checks show the framework's value types.
namespace juce
{
inline void PrintTo (const StringPairArray& values, std::ostream* out)
{
    *out << values.getDescription();
}

inline void PrintTo (const MemoryBlock& bytes, std::ostream* out)
{
    *out << bytes.getSize() << " bytes: " << bytes.toString().substring (0, 200);
}
}

namespace SettingsFixtures
{
inline juce::PropertiesFile::Options frameworkOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    return options;
}

// The file the framework's properties file writes for `values`.
inline juce::MemoryBlock writtenByFramework (const juce::StringPairArray& values)
{
    TemporaryFolder folder ("ombrevane-settings-fixture");
    const juce::File file (folder.path().string() + "/Ombrevane.settings");
    {
        juce::PropertiesFile properties (file, frameworkOptions());
        properties.getAllProperties().addArray (values);
        properties.save();
    }

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// What the framework's properties file reads from `bytes`.
inline juce::StringPairArray readByFramework (const juce::MemoryBlock& bytes)
{
    TemporaryFolder folder ("ombrevane-settings-fixture");
    const juce::File file (folder.path().string() + "/Ombrevane.settings");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return juce::PropertiesFile (file, frameworkOptions()).getAllProperties();
}

inline juce::MemoryBlock stateBlobWithDamping (float damping)
{
    LoopwrightAudioProcessor processor;
    ProcessorTestUtils::setParameter (processor, "reverbDamping", damping);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// The damping of the state stored in a "filterState" text; -1 when it is not a state.
inline float dampingIn (const juce::String& storedState)
{
    juce::MemoryBlock blob;
    if (! blob.fromBase64Encoding (storedState) || blob.isEmpty())
        return -1.0f;

    LoopwrightAudioProcessor processor;
    ProcessorTestUtils::setParameter (processor, "reverbDamping", -1.0f);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return ProcessorTestUtils::parameterValue (processor, "reverbDamping");
}

inline juce::String deviceSetup()
{
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioOutputDeviceName", "system");
    setup.setAttribute ("audioInputDeviceName", "system");
    setup.setAttribute ("audioDeviceRate", 48000);
    setup.setAttribute ("audioDeviceBufferSize", 512);
    return setup.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// Every key the application keeps, with a state of the given damping.
inline juce::StringPairArray applicationValues (float damping)
{
    juce::StringPairArray values (false);
    values.set ("audioSetup", deviceSetup());
    values.set ("shouldMuteInput", "0");
    values.set ("filterState", stateBlobWithDamping (damping).toBase64Encoding());
    values.set ("lastStateFile", "/home/someone/Sessions/night drive.state");
    values.set ("windowX", "120");
    values.set ("windowY", "90");
    return values;
}

inline juce::MemoryBlock goodSettings (float damping)
{
    return writtenByFramework (applicationValues (damping));
}

inline juce::MemoryBlock fromText (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline juce::MemoryBlock firstBytes (const juce::MemoryBlock& bytes, double fraction)
{
    return { bytes.getData(), (size_t) ((double) bytes.getSize() * fraction) };
}

// The file after a power cut left its blocks unwritten: zeros of its length.
inline juce::MemoryBlock zeroFilled (const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock zeros (bytes.getSize(), true);
    return zeros;
}

inline juce::MemoryBlock garbage (size_t size)
{
    juce::Random random (18);
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

// A settings file whose stored state is damaged: a byte of the state blob's
// XML is changed, so the blob no longer parses, while the file still does.
inline juce::MemoryBlock withDamagedState (float damping)
{
    auto blob = stateBlobWithDamping (damping);
    blob[20] = '<';
    auto values = applicationValues (damping);
    values.set ("filterState", blob.toBase64Encoding());
    return writtenByFramework (values);
}

// A well-formed settings file with `value` as one of its values; the
// framework's reader reads it, and the framework's XML parser is then
// handed the value.
inline juce::MemoryBlock withValue (const juce::String& key, const juce::String& value)
{
    auto values = applicationValues (0.5f);
    values.set (key, value);

    juce::XmlElement document ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = document.createNewChildElement ("VALUE");
        entry->setAttribute ("name", values.getAllKeys()[i]);
        entry->setAttribute ("val", values.getAllValues()[i]);
    }

    return fromText (document.toString());
}

// Markup that is not XML: the framework's parser gives up on it as a value,
// and loops for ever when it is the whole settings file.
inline const char* const notXml = "<PROPERTIES><?" "?>";   // split: "??>" is a trigraph

// A saved fuzzing input (tests/fuzz/corpus/FOLDER/NAME).
inline juce::MemoryBlock corpusFile (const char* folderAndName)
{
    juce::MemoryBlock bytes;
    juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus").getChildFile (folderAndName).loadFileAsData (bytes);
    return bytes;
}

// The settings file that made the framework's XML reader loop for ever.
inline juce::MemoryBlock settingsParserHang()
{
    return corpusFile ("settings-file/reproducer-app-settings-parser-hang.settings");
}

// A settings file whose audio setup holds the patch text that made the
// framework's XML parser loop for ever (invalid UTF-8 included): the
// framework read the file and looped when it parsed the audio setup.
inline juce::MemoryBlock parserHangInsideAValue()
{
    return corpusFile ("settings-file/reproducer-app-settings-parser-hang-in-value.settings");
}
}
