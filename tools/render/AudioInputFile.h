#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class SoundFileDecoder;
struct SF_CHUNK_INFO;
struct SF_CHUNK_ITERATOR;

// The renderer's input: a WAV, AIFF, FLAC or Ogg Vorbis file, mono or
// stereo, at a rate the engine runs at. Files come from anywhere (a
// download, a damaged disk, someone who wants to harm the program), so they
// are decoded by libsndfile, a library made and continuously fuzzed for
// untrusted files: its time and memory stay bounded by what the file holds,
// whatever its chunks claim.
class AudioInputFile
{
public:
    // Opens `file`. Refuses, with one line saying why: anything that is not
    // a regular file (checked on the opened file, which is opened so that a
    // FIFO cannot block), a file that does not start as one of the four
    // formats, one the decoder cannot read, a sample format other than PCM
    // or floating point (Vorbis for Ogg), more than two channels, and a
    // rate outside the engine's limits.
    static juce::Result open (const juce::File& file, std::unique_ptr<AudioInputFile>& opened);

    ~AudioInputFile();

    AudioInputFile (const AudioInputFile&) = delete;
    AudioInputFile& operator= (const AudioInputFile&) = delete;

    int getNumChannels() const noexcept;
    double getSampleRate() const noexcept;

    // The frames the file's header claims, or -1 when it claims no length
    // (a WAV written as a stream, an Ogg file without its last page, a FLAC
    // stream header without a total).
    int64_t claimedFrames() const;

    // The frames the file really holds. WAV and AIFF: the decoder measures
    // the sample data against the file's real length. FLAC and Ogg Vorbis:
    // a second decoder decodes the file once and counts its frames (reads
    // still start at the beginning). -1 when the second decoder cannot read
    // the file (it changed in between).
    int64_t countFrames() const;

    // Reads the next `frames` frames into `destination` from `startSample`
    // on. Returns how many were read: fewer at the end of the file.
    int read (juce::AudioBuffer<float>& destination, int startSample, int frames);

private:
    AudioInputFile (int descriptor, int64_t length, std::unique_ptr<SoundFileDecoder> decoder);

    bool isCompressed() const noexcept;
    // The first chunk named `chunkId`, its size in `found`; null when there is none.
    SF_CHUNK_ITERATOR* findChunk (const char* chunkId, SF_CHUNK_INFO& found) const;
    int64_t dataChunkFrames (const char* chunkId, int64_t bytesBeforeSamples) const;
    int64_t rf64DataFrames() const;
    int bytesPerFrame() const noexcept;

    const int descriptor;
    const int64_t length;
    std::unique_ptr<SoundFileDecoder> decoder;
    std::vector<float> interleaved;
};
