#include "tools/render/AudioFileSignature.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace
{
bool readAt (int fd, off_t offset, uint8_t* bytes, size_t count)
{
    return ::pread (fd, bytes, count, offset) == (ssize_t) count;
}

bool startsWith (const uint8_t* bytes, const char* text)
{
    return std::memcmp (bytes, text, std::strlen (text)) == 0;
}

// An ID3v2 tag: "ID3", version, flags, and its length as four 7-bit bytes,
// not counting the 10-byte header (nor the 10-byte footer its flags may
// announce). Where the tag ends, a tagged FLAC file has its "fLaC".
bool isFlacBehindId3Tag (int fd, const uint8_t* header)
{
    uint32_t length = 0;

    for (int i = 6; i < 10; ++i)
    {
        if ((header[i] & 0x80) != 0)
            return false;

        length = (length << 7) | header[i];
    }

    const bool hasFooter = (header[5] & 0x10) != 0;
    uint8_t marker[4] {};
    return readAt (fd, (off_t) 10 + (off_t) length + (hasFooter ? 10 : 0), marker, sizeof (marker))
        && startsWith (marker, "fLaC");
}
} // namespace

namespace AudioFileSignature
{
Kind of (int fd)
{
    uint8_t header[12] {};

    if (! readAt (fd, 0, header, sizeof (header)))
        return Kind::none;

    if ((startsWith (header, "RIFF") || startsWith (header, "RF64")) && startsWith (header + 8, "WAVE"))
        return Kind::wav;

    if (startsWith (header, "FORM") && (startsWith (header + 8, "AIFF") || startsWith (header + 8, "AIFC")))
        return Kind::aiff;

    if (startsWith (header, "fLaC") || (startsWith (header, "ID3") && isFlacBehindId3Tag (fd, header)))
        return Kind::flac;

    if (startsWith (header, "OggS"))
        return Kind::ogg;

    return Kind::none;
}
}
