#include "tools/render/OfflineRenderer.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/render/AudioInputFile.h"
#include "tools/render/BypassSchedule.h"
#include "tools/render/OutputFileCheck.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/StopSignals.h"

#include "io/ReplacementFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdio>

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

int64_t tailFramesOf (const RenderOptions& options, double sampleRate)
{
    return (int64_t) std::llround (options.tailSeconds * sampleRate);
}

// One warning for each bypass span that cannot be heard in the render.
void warnAboutSilentBypassSpans (const RenderOptions& options, double sampleRate, int64_t totalFrames)
{
    for (const auto& span : options.bypassSpans)
        if (const auto why = BypassSchedule::whyItChangesNothing (span, sampleRate, totalFrames); why.isNotEmpty())
            warn ("--bypass " + span.text + " " + why + "; it changes nothing");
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

juce::Result createWriter (ReplacementFile& file, double sampleRate, int channels, int bits,
                           std::unique_ptr<juce::AudioFormatWriter>& writer)
{
    auto stream = file.createStream();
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
    const int64_t totalFrames = inputFrames + tailFramesOf (options, input.getSampleRate());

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

    if (const auto checked = OutputFileCheck::check (inputFile, outputFile, options.force); checked.failed())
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

    warnAboutSilentBypassSpans (options, sampleRate, inputFrames + tailFramesOf (options, sampleRate));

    // The new file has no name until it is complete (ReplacementFile), so a
    // crash leaves nothing; it goes with `replacement` on every early
    // return, and the stop handler removes the hidden name it may have for
    // a moment when a signal ends the program.
    ReplacementFile replacement (outputFile);

    if (const auto created = replacement.create(); created.failed())
        return created;

    StopSignals::removeOnStop (replacement.getHiddenName());
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (const auto created = createWriter (replacement, sampleRate, channels, options.bitsPerSample, writer);
        created.failed())
        return created;

    const auto rendered = processFrames (*input, inputFrames, processor, *writer, options);
    const bool flushed = writer->flush();
    writer.reset(); // finishes the WAV header
    processor.releaseResources();

    // A full disk or an I/O error, in the system's words.
    if (const auto written = replacement.checkWritten(); written.failed())
        return written;

    if (rendered.failed())
        return rendered;

    if (! flushed)
        return fail ("error while writing the output (disk full?)");

    const auto placed = replacement.putInPlace();
    StopSignals::removeNothingOnStop();
    return placed;
}
} // namespace OfflineRenderer
