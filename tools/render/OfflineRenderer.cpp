#include "tools/render/OfflineRenderer.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/render/FlacFrameCount.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/StopSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace
{
juce::Result fail (const juce::String& message)
{
    return juce::Result::fail (message);
}

// The tape alone holds 120 seconds of both channels as 32-bit floats: at
// 768 kHz that is already 0.7 GB, and higher rates are not audio a user has.
constexpr double highestSampleRate = 768000.0;

// Refuses what cannot be an audio file before any reader opens it: a folder,
// and a device or FIFO, which could be read without end or block.
juce::Result checkInputIsAFile (const juce::File& file)
{
    struct stat status {};

    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return fail ("input file not found: " + file.getFullPathName());

    if (S_ISDIR (status.st_mode))
        return fail ("INPUT is a folder, not an audio file: " + file.getFullPathName());

    if (! S_ISREG (status.st_mode))
        return fail ("INPUT is not a regular file: " + file.getFullPathName());

    return juce::Result::ok();
}

juce::Result openInput (const juce::File& file, juce::AudioFormatManager& formats,
                        std::unique_ptr<juce::AudioFormatReader>& reader)
{
    if (const auto checked = checkInputIsAFile (file); checked.failed())
        return checked;

    reader.reset (formats.createReaderFor (file));

    if (reader == nullptr)
        return fail ("cannot read input as WAV, AIFF, FLAC or Ogg Vorbis: " + file.getFullPathName());

    if (reader->numChannels != 1 && reader->numChannels != 2)
        return fail ("input has " + juce::String (reader->numChannels)
                     + " channels; only mono and stereo files can be rendered: " + file.getFullPathName());

    if (! (reader->sampleRate >= 1000.0))
        return fail ("input has an unusable sample rate (" + juce::String (reader->sampleRate) + " Hz): "
                     + file.getFullPathName());

    if (reader->sampleRate > highestSampleRate)
        return fail ("input sample rate " + juce::String (reader->sampleRate) + " Hz is above 768 kHz, the highest "
                     "this renderer takes (the tape alone would need gigabytes): " + file.getFullPathName());

    if (reader->lengthInSamples < 0)
        return fail ("input has no readable length: " + file.getFullPathName());

    return juce::Result::ok();
}

// The frames the input file really holds. A header may claim more than the
// file has (a truncated download, a damaged or forged file): mapping a WAV
// or AIFF file shows where its sample data really ends, and a FLAC file is
// decoded once to count its frames. An Ogg Vorbis reader's count comes from
// the pages the file really has.
int64_t framesTheFileHolds (const juce::File& file, const juce::AudioFormatReader& reader,
                            juce::AudioFormatManager& formats)
{
    if (reader.getFormatName() == "FLAC file")
        return juce::jmin<int64_t> (reader.lengthInSamples, FlacFrameCount::of (file));

    for (auto* format : formats)
    {
        if (format->getFormatName() != reader.getFormatName())
            continue;

        std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file));

        if (mapped == nullptr)
            continue;

        // The mapping is cut at the end of the file, so a header that claims
        // more frames than there are bytes maps fewer; with no sample bytes
        // at all nothing can be mapped.
        return mapped->mapEntireFile() ? juce::jmin (reader.lengthInSamples, mapped->getMappedSection().getEnd())
                                       : 0;
    }

    return reader.lengthInSamples;
}

void warn (const juce::String& message)
{
    std::fprintf (stderr, "ombrevane-render: warning: %s\n", message.toRawUTF8());
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

juce::Result checkOutput (const juce::File& input, const juce::File& output)
{
    if (isSameFile (input, output))
        return fail ("OUTPUT is the INPUT file; write the result to another file");

    if (output.isDirectory())
        return fail ("OUTPUT is a folder: " + output.getFullPathName());

    if (! output.getParentDirectory().isDirectory())
        return fail ("output folder does not exist: " + output.getParentDirectory().getFullPathName());

    return juce::Result::ok();
}

juce::Result setUpProcessor (LoopwrightAudioProcessor& processor, const RenderOptions& options,
                             int channels, double sampleRate)
{
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());

        if (! processor.setBusesLayout (mono))
            return fail ("the processor refused the mono layout");
    }

    // State, patch and settings first, so prepareToPlay starts the delay at
    // its final value instead of gliding from the default.
    if (const auto applied = SharedOptionsApplier::apply (processor, options.shared); applied.failed())
        return applied;

    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    processor.prepareToPlay (sampleRate, options.blockSize);
    return juce::Result::ok();
}

juce::Result createWriter (const juce::File& file, double sampleRate, int channels, int bits,
                           std::unique_ptr<juce::AudioFormatWriter>& writer)
{
    auto stream = file.createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        return fail ("cannot write to the output folder: " + file.getParentDirectory().getFullPathName());

    juce::WavAudioFormat wav;
    writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return fail ("cannot create a " + juce::String (bits) + "-bit WAV writer");

    stream.release();   // the writer owns it now
    return juce::Result::ok();
}

// Feeds the input and then the tail of silence through the processor in
// blocks, writing each processed block.
juce::Result processFrames (juce::AudioFormatReader& reader, int64_t inputFrames, LoopwrightAudioProcessor& processor,
                            juce::AudioFormatWriter& writer, const RenderOptions& options)
{
    const int channels = (int) reader.numChannels;
    const int64_t tailFrames = (int64_t) std::llround (options.tailSeconds * reader.sampleRate);
    const int64_t totalFrames = inputFrames + tailFrames;

    juce::AudioBuffer<float> buffer (channels, options.blockSize);
    juce::MidiBuffer midi;
    ProgressBar progress (! options.quiet && ProgressBar::stderrIsTerminal(), totalFrames);

    for (int64_t position = 0; position < totalFrames;)
    {
        if (StopSignals::received() != 0)
            return fail ("stopped by a signal; nothing written");

        const int frames = (int) std::min<int64_t> (options.blockSize, totalFrames - position);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, frames);
        block.clear();

        const int fromInput = (int) juce::jlimit<int64_t> (0, frames, inputFrames - position);

        if (fromInput > 0 && ! reader.read (&block, 0, fromInput, position, true, true))
            return fail ("error while reading the input at frame " + juce::String (position));

        processor.processBlock (block, midi);

        if (! writer.writeFromAudioSampleBuffer (block, 0, frames))
            return fail ("error while writing the output (disk full?)");

        position += frames;
        progress.update (position);
    }

    return juce::Result::ok();
}
} // namespace

namespace OfflineRenderer
{
juce::Result render (const RenderOptions& options)
{
    const auto inputFile = SharedOptionsApplier::fileFromArgument (options.inputPath);
    const auto outputFile = SharedOptionsApplier::fileFromArgument (options.outputPath);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader;

    if (const auto opened = openInput (inputFile, formats, reader); opened.failed())
        return opened;

    if (const auto checked = checkOutput (inputFile, outputFile); checked.failed())
        return checked;

    const int64_t inputFrames = framesTheFileHolds (inputFile, *reader, formats);

    // (A count cut short by a stop signal is no finding: the render stops below.)
    if (inputFrames < reader->lengthInSamples && StopSignals::received() == 0)
        warn ("the input's header claims " + juce::String (reader->lengthInSamples) + " frames but the file holds "
              + juce::String (inputFrames) + "; rendering those " + juce::String (inputFrames));

    LoopwrightAudioProcessor processor;
    const int channels = (int) reader->numChannels;

    if (const auto ready = setUpProcessor (processor, options, channels, reader->sampleRate); ready.failed())
        return ready;

    juce::TemporaryFile temporary (outputFile, juce::TemporaryFile::useHiddenFile);
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (const auto created = createWriter (temporary.getFile(), reader->sampleRate, channels, options.bitsPerSample, writer);
        created.failed())
        return created;

    const auto rendered = processFrames (*reader, inputFrames, processor, *writer, options);
    const bool flushed = writer->flush();
    writer.reset();   // finishes the WAV header and closes the file
    processor.releaseResources();

    if (rendered.failed())
        return rendered;

    if (! flushed)
        return fail ("error while writing the output (disk full?)");

    // The temporary file goes with `temporary` on every early return.
    if (StopSignals::received() != 0)
        return fail ("stopped by a signal; nothing written");

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot move the finished file into place: " + outputFile.getFullPathName());

    return juce::Result::ok();
}
} // namespace OfflineRenderer
