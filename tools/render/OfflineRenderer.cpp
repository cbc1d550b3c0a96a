#include "tools/render/OfflineRenderer.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/render/AudioInputFile.h"
#include "tools/render/BypassSchedule.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/StopSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace
{
juce::Result fail (const juce::String& message)
{
    return juce::Result::fail (message);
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

    // State, patch, settings and tempo first, so prepareToPlay starts the
    // delay at its final value instead of gliding from the default.
    if (const auto applied = SharedOptionsApplier::apply (processor, options.shared); applied.failed())
        return applied;

    processor.setTempo (options.tempo);

    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    processor.prepareToPlay (sampleRate, options.blockSize);

    // The input's rate is within the engine's limits, so only memory can fail.
    if (! processor.isPrepared())
        return fail ("not enough memory for the tape at " + juce::String (sampleRate) + " Hz");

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
juce::Result processFrames (AudioInputFile& input, int64_t inputFrames, LoopwrightAudioProcessor& processor,
                            juce::AudioFormatWriter& writer, const RenderOptions& options)
{
    const int channels = input.getNumChannels();
    const int64_t tailFrames = (int64_t) std::llround (options.tailSeconds * input.getSampleRate());
    const int64_t totalFrames = inputFrames + tailFrames;

    const BypassSchedule bypass (options.bypassSpans, input.getSampleRate());

    juce::AudioBuffer<float> buffer (channels, options.blockSize);
    juce::MidiBuffer midi;
    ProgressBar progress (! options.quiet && ProgressBar::stderrIsTerminal(), totalFrames);

    for (int64_t position = 0; position < totalFrames;)
    {
        // A block ends early where the bypass switch changes, so the switch
        // falls on its exact frame.
        const int64_t untilSwitch = bypass.nextSwitchAfter (position) - position;
        const int frames = (int) std::min ({ (int64_t) options.blockSize, totalFrames - position, untilSwitch });
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, frames);
        block.clear();

        const int fromInput = (int) juce::jlimit<int64_t> (0, frames, inputFrames - position);

        if (fromInput > 0 && input.read (block, 0, fromInput) != fromInput)
            return fail ("error while reading the input at frame " + juce::String (position));

        if (bypass.isBypassedAt (position))
            processor.processBlockBypassed (block, midi);
        else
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

    std::unique_ptr<AudioInputFile> input;

    if (const auto opened = AudioInputFile::open (inputFile, input); opened.failed())
        return opened;

    if (const auto checked = checkOutput (inputFile, outputFile); checked.failed())
        return checked;

    const int64_t inputFrames = input->countFrames();

    if (inputFrames < 0)
        return fail ("cannot read the input again from its start: " + inputFile.getFullPathName());

    if (const int64_t claimed = input->claimedFrames(); inputFrames < claimed)
        warn ("the input's header claims " + juce::String (claimed) + " frames but the file holds "
              + juce::String (inputFrames) + "; rendering those " + juce::String (inputFrames));

    LoopwrightAudioProcessor processor;
    const int channels = input->getNumChannels();
    const double sampleRate = input->getSampleRate();

    if (const auto ready = setUpProcessor (processor, options, channels, sampleRate); ready.failed())
        return ready;

    // The temporary file goes with `temporary` on every early return, and
    // with the stop handler when a signal ends the program.
    juce::TemporaryFile temporary (outputFile, juce::TemporaryFile::useHiddenFile);
    StopSignals::removeOnStop (temporary.getFile());
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (const auto created = createWriter (temporary.getFile(), sampleRate, channels, options.bitsPerSample, writer);
        created.failed())
        return created;

    const auto rendered = processFrames (*input, inputFrames, processor, *writer, options);
    const bool flushed = writer->flush();
    writer.reset();   // finishes the WAV header and closes the file
    processor.releaseResources();

    if (rendered.failed())
        return rendered;

    if (! flushed)
        return fail ("error while writing the output (disk full?)");

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot move the finished file into place: " + outputFile.getFullPathName());

    StopSignals::removeNothingOnStop();
    return juce::Result::ok();
}
} // namespace OfflineRenderer
