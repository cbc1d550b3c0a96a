#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The text of the desktop application's settings file, in the layout the
// framework's properties file has always used for it: a "PROPERTIES"
// element holding one "VALUE" per key, with the key in "name" and the value
// either in "val" or, when the value is an XML element (the audio setup), as
// that element.
//
// The text comes from outside the program and is read only through the
// project's own XML parser (state/StateXmlParser), never through the
// framework's, which can loop for ever on a few bytes. What is read is
// handed on only in forms the framework reads safely: a value that the
// framework would take for XML (its first character after white space is
// "<") is replaced by the element as the framework itself writes it, and
// must have names the framework reads (ASCII).
namespace SettingsDocument
{
// The largest settings file read. It holds the largest state the effect
// can restore (a 1 MiB blob is 1.4 MiB of Base64) besides the few other
// keys; anything larger cannot be a settings file this program wrote.
inline constexpr size_t maximumBytes = 2 << 20;

inline constexpr const char* storedStateKey = "filterState";

enum class Status
{
    good,           // every value read; a stored state restores
    damaged,        // not a settings document, or a value that looks like XML and is not
    stateDamaged    // a settings document whose stored state ("filterState") cannot be restored
};

struct Reading
{
    Status status = Status::damaged;
    juce::StringPairArray values { false };   // keys are case-sensitive, as the window's settings are
};

// Reads the bytes of a settings file. Keys and values are those the
// framework's properties file reads from the same text; the values are
// empty when the document is damaged, and complete when only its stored
// state is. A "tempo" that is not one the application takes
// (TempoSetting::parse), and a window position ("windowX", "windowY") that
// is not a whole decimal number of pixels, are left out, and the rest read
// as usual.
Reading read (const void* data, size_t numBytes);

// The text of a settings file holding `values`, exactly as the framework's
// properties file writes it.
juce::MemoryBlock write (const juce::StringPairArray& values);

// True when `text` is a stored state the effect can restore.
bool isRestorableState (const juce::String& text);
}
