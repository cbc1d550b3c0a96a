#pragma once

// Which of the four formats the renderer reads a file says it is, from its
// first bytes, before any decoder sees it: only a file that starts like a
// WAV, AIFF, FLAC or Ogg file reaches the decoder of that format, and none
// of the other formats the decoding library knows ever parses an input.
namespace AudioFileSignature
{
enum class Kind
{
    none,
    wav,     // "RIFF" or "RF64", then "WAVE"
    aiff,    // "FORM", then "AIFF" or "AIFC"
    flac,    // "fLaC", also behind an ID3v2 tag as some taggers write it
    ogg      // "OggS"
};

// Reads the signature from the open file `fd` (with pread: its offset stays
// where it was).
Kind of (int fd);
}
