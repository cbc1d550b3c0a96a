/*
 * Opens a sound file through libsndfile's virtual I/O, on a descriptor that is already open and
 * has a known length. libsndfile calls the static callbacks with the decoder as user data. The
 * callbacks keep their own position and read with pread, so the descriptor's offset is never
 * moved. The write callback reports nothing written, and the file is opened for reading only.
 */
#include "tools/render/SoundFileDecoder.h"

#include <cerrno>
#include <unistd.h>

std::unique_ptr<SoundFileDecoder> SoundFileDecoder::open (int descriptor, int64_t length, juce::String& error)
{
    // The decoder is made before sf_open_virtual because its address is the user data every
    // callback receives.
    std::unique_ptr<SoundFileDecoder> decoder (new SoundFileDecoder (descriptor, length));
    SF_VIRTUAL_IO io { &fileLength, &seek, &read, &write, &tell };
    decoder->sndfile = sf_open_virtual (&io, SFM_READ, &decoder->details, decoder.get());

    if (decoder->sndfile == nullptr)
    {
        // sf_strerror with no handle gives the error from the last failed open; line breaks are
        // flattened so the message fits on one line.
        error = juce::String (sf_strerror (nullptr)).replaceCharacters ("\r\n", "  ").trim();
        return nullptr;
    }

    return decoder;
}

SoundFileDecoder::SoundFileDecoder (int fd, int64_t bytes) : descriptor (fd), length (bytes) {}

SoundFileDecoder::~SoundFileDecoder()
{
    if (sndfile != nullptr)
        sf_close (sndfile);
}

sf_count_t SoundFileDecoder::fileLength (void* self)
{
    return static_cast<SoundFileDecoder*> (self)->length;
}

sf_count_t SoundFileDecoder::seek (sf_count_t offset, int whence, void* self)
{
    auto& decoder = *static_cast<SoundFileDecoder*> (self);
    // SEEK_END with offset -4 on a 100-byte file gives position 96. Any other whence counts from
    // the start.
    const int64_t base = whence == SEEK_CUR ? decoder.position : whence == SEEK_END ? decoder.length : 0;

    // Positions past the end are allowed, as with a file; before the start not.
    if (offset < -base || (offset > 0 && base > INT64_MAX - offset))
        return -1;

    decoder.position = base + offset;
    return decoder.position;
}

sf_count_t SoundFileDecoder::read (void* destination, sf_count_t bytes, void* self)
{
    auto& decoder = *static_cast<SoundFileDecoder*> (self);
    auto* out = static_cast<char*> (destination);
    sf_count_t done = 0;

    while (done < bytes)
    {
        // Reads at the tracked position and loops over short reads until every byte has come,
        // retrying when a signal interrupts.
        const ssize_t got = ::pread (decoder.descriptor, out + done, (size_t) (bytes - done), (off_t) (decoder.position + done));

        if (got < 0 && errno == EINTR)
            continue;

        // Zero means end of file and a negative value an error; either way the bytes read so far
        // are returned.
        if (got <= 0)
            break;

        done += got;
    }

    // The position advances only by the bytes actually read.
    decoder.position += done;
    return done;
}

sf_count_t SoundFileDecoder::write (const void*, sf_count_t, void*)
{
    // Always reports zero bytes written.
    return 0;
}

sf_count_t SoundFileDecoder::tell (void* self)
{
    return static_cast<SoundFileDecoder*> (self)->position;
}
