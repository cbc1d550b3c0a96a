#pragma once

#include <juce_core/juce_core.h>

#include <sndfile.h>

#include <cstdint>
#include <memory>

// One libsndfile decoder over an open regular file. It reads through a
// position of its own (with pread), so that several decoders can read the
// same file independently and none moves the others.
class SoundFileDecoder
{
public:
    // A decoder of the file `descriptor` (which stays the caller's), `length`
    // bytes long; null, with the decoder's reason in `error`, when the file
    // cannot be decoded.
    static std::unique_ptr<SoundFileDecoder> open (int descriptor, int64_t length, juce::String& error);

    ~SoundFileDecoder();

    SoundFileDecoder (const SoundFileDecoder&) = delete;
    SoundFileDecoder& operator= (const SoundFileDecoder&) = delete;

    const SF_INFO& info() const noexcept { return details; }
    SNDFILE* handle() const noexcept { return sndfile; }

private:
    SoundFileDecoder (int descriptor, int64_t length);

    static sf_count_t fileLength (void* self);
    static sf_count_t seek (sf_count_t offset, int whence, void* self);
    static sf_count_t read (void* destination, sf_count_t bytes, void* self);
    static sf_count_t write (const void*, sf_count_t, void*);
    static sf_count_t tell (void* self);

    const int descriptor;
    const int64_t length;
    int64_t position = 0;
    SF_INFO details {};
    SNDFILE* sndfile = nullptr;
};
