#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

// Turns untrusted bytes (the text of a state blob or of a patch file) into a
// state tree. The bytes are checked before any parser sees them (their size
// and that they are valid UTF-8, Utf8Text), they are parsed by expat, which is built
// for hostile input, and the tree is built from its events without
// recursion. Every document the program writes reads back exactly as it
// would through juce::XmlDocument.
namespace StateXmlParser
{
// A patch or a saved state is a few kilobytes; anything larger is refused.
inline constexpr size_t maximumDocumentBytes = 1 << 20;

// A state is two levels deep and its root carries a handful of properties;
// these bounds only stop documents built to exhaust the stack or the CPU.
inline constexpr int maximumDepth = 32;
inline constexpr int maximumAttributesPerElement = 256;

// The document element of `text` as a tree (element names become types,
// attributes become string properties, text and comments are dropped), or
// an invalid tree when the text is too long (more than `maximumBytes`), not
// UTF-8, not well-formed XML or declares entities. Reading stops at the
// first zero byte and once the document element is closed, as
// juce::XmlDocument does; a byte-order mark and white space before the
// document are skipped. A reader of a larger kind of document (the desktop
// application's settings file) gives its own limit.
juce::ValueTree parse (const char* text, size_t numBytes, size_t maximumBytes = maximumDocumentBytes);

// As `parse`, and the document element must be "PARAMETERS" in any letter
// case: a state tree as a blob or a patch file holds it.
juce::ValueTree parseStateDocument (const char* text, size_t numBytes);
}
