#include "tools/render/AudioInputFile.h"
#include "engine/EngineLimits.h"
#include "tools/render/AudioFileSignature.h"
#include "tools/render/SoundFileDecoder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
// Debian 12's libsndfile (1.2.0) leaks the Vorbis codec setup it allocates
// (vorbis_info_init, 5.7 KB) when an Ogg file turns out damaged inside its
// headers: it refuses the file without freeing it, and no call of ours can
// free it. The renderer refuses such a file and ends; the sanitizer builds
// that run it are told to let that one allocation go, without a word on
// stderr, where the renderer says only its one line.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
 #endif
#endif

namespace
{
juce::Result fail (const juce::String& message)
{
    return juce::Result::fail (message);
}

// The length field of a chunk that is being written as a stream, or whose
// real length lies elsewhere (RF64): no claim at all.
constexpr unsigned lengthUnknown = 0xffffffffu;

bool isPcmOrFloat (int minor)
{
    switch (minor)
    {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_PCM_16: case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: case SF_FORMAT_DOUBLE:
            return true;
        default:
            return false;
    }
}

// The decoder found the format the file's first bytes promised, with
// samples the renderer reads.
bool isReadableFormat (AudioFileSignature::Kind kind, int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    const int minor = format & SF_FORMAT_SUBMASK;

    switch (kind)
    {
        case AudioFileSignature::Kind::wav:
            return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64) && isPcmOrFloat (minor);
        case AudioFileSignature::Kind::aiff:
            return major == SF_FORMAT_AIFF && isPcmOrFloat (minor);
        case AudioFileSignature::Kind::flac:
            return major == SF_FORMAT_FLAC && isPcmOrFloat (minor);
        case AudioFileSignature::Kind::ogg:
            return major == SF_FORMAT_OGG && minor == SF_FORMAT_VORBIS;
        case AudioFileSignature::Kind::none:
            break;
    }

    return false;
}

// Opens `path` without blocking (a FIFO without a writer would hold open()
// for ever) and accepts only a regular file, checked on the file opened.
juce::Result openRegularFile (const juce::String& path, int& descriptor, int64_t& length)
{
    descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? fail ("input file not found: " + path)
                                                   : fail ("cannot open input (" + juce::String (std::strerror (errno)) + "): " + path);

    struct stat status {};
    const bool statted = ::fstat (descriptor, &status) == 0;

    if (statted && S_ISREG (status.st_mode))
    {
        length = (int64_t) status.st_size;
        return juce::Result::ok();
    }

    ::close (descriptor);
    descriptor = -1;

    if (! statted)
        return fail ("cannot read input: " + path);

    return S_ISDIR (status.st_mode) ? fail ("INPUT is a folder, not an audio file: " + path)
                                    : fail ("INPUT is not a regular file: " + path);
}

juce::Result checkChannelsAndRate (const SF_INFO& info, const juce::String& path)
{
    if (info.channels != 1 && info.channels != 2)
        return fail ("input has " + juce::String (info.channels) + " channels; only mono and stereo files can be rendered: " + path);

    if (info.samplerate < EngineLimits::lowestSampleRate)
        return fail ("input has an unusable sample rate (" + juce::String (info.samplerate) + " Hz): " + path);

    if (info.samplerate > EngineLimits::highestSampleRate)
        return fail ("input sample rate " + juce::String (info.samplerate) + " Hz is above 768 kHz, the highest "
                     "this renderer takes (the tape alone would need gigabytes): " + path);

    return juce::Result::ok();
}
} // namespace

juce::Result AudioInputFile::open (const juce::File& file, std::unique_ptr<AudioInputFile>& opened)
{
    const auto path = file.getFullPathName();
    int descriptor = -1;
    int64_t length = 0;

    if (const auto regular = openRegularFile (path, descriptor, length); regular.failed())
        return regular;

    const auto closeAndFail = [&] (const juce::String& message) {
        ::close (descriptor);
        return fail (message);
    };

    const auto kind = AudioFileSignature::of (descriptor);

    if (kind == AudioFileSignature::Kind::none)
        return closeAndFail ("cannot read input as WAV, AIFF, FLAC or Ogg Vorbis: " + path);

    juce::String error;
    auto decoder = SoundFileDecoder::open (descriptor, length, error);

    if (decoder == nullptr)
        return closeAndFail ("cannot read input as WAV, AIFF, FLAC or Ogg Vorbis (" + error + "): " + path);

    const auto& info = decoder->info();
    const auto usable = isReadableFormat (kind, info.format)
                            ? checkChannelsAndRate (info, path)
                            : fail ("cannot read input: its samples are not PCM, floating point or Vorbis: " + path);

    if (usable.failed())
    {
        decoder.reset();
        return closeAndFail (usable.getErrorMessage());
    }

    opened.reset (new AudioInputFile (descriptor, length, std::move (decoder)));
    return juce::Result::ok();
}

AudioInputFile::AudioInputFile (int fd, int64_t bytes, std::unique_ptr<SoundFileDecoder> opened)
    : descriptor (fd), length (bytes), decoder (std::move (opened))
{
}

AudioInputFile::~AudioInputFile()
{
    decoder.reset();   // before the file it reads is closed
    ::close (descriptor);
}

int AudioInputFile::getNumChannels() const noexcept { return decoder->info().channels; }
double AudioInputFile::getSampleRate() const noexcept { return (double) decoder->info().samplerate; }

bool AudioInputFile::isCompressed() const noexcept
{
    const int major = decoder->info().format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_FLAC || major == SF_FORMAT_OGG;
}

int AudioInputFile::bytesPerFrame() const noexcept
{
    const int channels = getNumChannels();

    switch (decoder->info().format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: return channels;
        case SF_FORMAT_PCM_16: return 2 * channels;
        case SF_FORMAT_PCM_24: return 3 * channels;
        case SF_FORMAT_DOUBLE: return 8 * channels;
        default:               return 4 * channels;
    }
}

int64_t AudioInputFile::claimedFrames() const
{
    const int64_t decoderFrames = decoder->info().frames;

    switch (decoder->info().format & SF_FORMAT_TYPEMASK)
    {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
            return dataChunkFrames ("data", 0);
        case SF_FORMAT_RF64:
            return rf64DataFrames();
        case SF_FORMAT_AIFF:
            // The sound chunk's samples follow its offset and block-size fields.
            return dataChunkFrames ("SSND", 8);
        default:
            // FLAC: the stream header's total, 0 when the encoder did not
            // know it; Ogg Vorbis: the last page's position, or the
            // largest count when the file has no last page.
            return decoderFrames > 0 && decoderFrames < SF_COUNT_MAX ? decoderFrames : -1;
    }
}

SF_CHUNK_ITERATOR* AudioInputFile::findChunk (const char* chunkId, SF_CHUNK_INFO& found) const
{
    SF_CHUNK_INFO wanted {};
    std::strncpy (wanted.id, chunkId, sizeof (wanted.id) - 1);
    wanted.id_size = (unsigned) std::strlen (chunkId);

    auto* chunk = sf_get_chunk_iterator (decoder->handle(), &wanted);
    return chunk != nullptr && sf_get_chunk_size (chunk, &found) == SF_ERR_NO_ERROR ? chunk : nullptr;
}

int64_t AudioInputFile::dataChunkFrames (const char* chunkId, int64_t bytesBeforeSamples) const
{
    SF_CHUNK_INFO found {};

    if (findChunk (chunkId, found) == nullptr || found.datalen == lengthUnknown)
        return -1;

    return juce::jmax<int64_t> (0, (int64_t) found.datalen - bytesBeforeSamples) / bytesPerFrame();
}

// An RF64 file's "data" chunk carries no length; its "ds64" chunk does, as
// 64-bit numbers: the RIFF size, then the data size.
int64_t AudioInputFile::rf64DataFrames() const
{
    SF_CHUNK_INFO found {};
    auto* chunk = findChunk ("ds64", found);
    uint8_t bytes[256] {};

    if (chunk == nullptr || found.datalen < 16 || found.datalen > sizeof (bytes))
        return -1;

    found.data = bytes;

    if (sf_get_chunk_data (chunk, &found) != SF_ERR_NO_ERROR)
        return -1;

    uint64_t dataSize = 0;

    for (int i = 7; i >= 0; --i)
        dataSize = (dataSize << 8) | bytes[8 + i];

    return (int64_t) juce::jmin<uint64_t> (dataSize, (uint64_t) INT64_MAX) / bytesPerFrame();
}

int64_t AudioInputFile::countFrames() const
{
    if (! isCompressed())
        return decoder->info().frames;

    juce::String error;
    const auto counter = SoundFileDecoder::open (descriptor, length, error);

    if (counter == nullptr)
        return -1;

    constexpr int chunkFrames = 4096;
    std::vector<float> samples ((size_t) chunkFrames * (size_t) getNumChannels());
    int64_t total = 0;

    for (sf_count_t got; (got = sf_readf_float (counter->handle(), samples.data(), chunkFrames)) > 0;)
        total += got;

    return total;
}

int AudioInputFile::read (juce::AudioBuffer<float>& destination, int startSample, int frames)
{
    const int channels = getNumChannels();
    interleaved.resize (juce::jmax (interleaved.size(), (size_t) frames * (size_t) channels));
    const auto got = (int) juce::jmax<sf_count_t> (0, sf_readf_float (decoder->handle(), interleaved.data(), frames));

    for (int channel = 0; channel < channels; ++channel)
    {
        float* out = destination.getWritePointer (channel, startSample);

        for (int i = 0; i < got; ++i)
            out[i] = interleaved[(size_t) i * (size_t) channels + (size_t) channel];
    }

    return got;
}
