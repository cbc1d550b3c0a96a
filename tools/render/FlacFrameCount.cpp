/*
 * Decodes a FLAC file once with libFLAC and sums the block sizes of the frames the decoder
 * delivers, which gives the length the audio really has rather than the one its header states. The
 * write callback adds to a counter passed as client data, and it aborts the decode once a stop
 * signal has arrived. Decoding errors are ignored, so damaged frames are skipped and not counted.
 */
#include "tools/render/FlacFrameCount.h"
#include "tools/render/StopSignals.h"

#include <FLAC/stream_decoder.h>

#include <memory>

namespace
{
FLAC__StreamDecoderWriteStatus countFrame (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                           const FLAC__int32* const[], void* count)
{
    *static_cast<int64_t*> (count) += frame->header.blocksize;
    // Aborting makes process_until_end_of_stream return early, and the count so far stays as the
    // result.
    return StopSignals::received() != 0 ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT
                                        : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// A damaged frame is reported here and skipped by the decoder, as it is
// when the file is played.
void ignoreDecodingError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
} // namespace

namespace FlacFrameCount
{
int64_t of (const juce::File& file)
{
    std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)> decoder (
        FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);
    int64_t frames = 0;

    // A decoder that cannot be created, or a file that cannot be opened, gives 0 frames.
    if (decoder == nullptr
        || FLAC__stream_decoder_init_file (decoder.get(), file.getFullPathName().toRawUTF8(), &countFrame, nullptr,
                                           &ignoreDecodingError, &frames)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return 0;

    // The return value is not checked; whatever was counted stands either way.
    FLAC__stream_decoder_process_until_end_of_stream (decoder.get());
    FLAC__stream_decoder_finish (decoder.get());
    return frames;
}
}
