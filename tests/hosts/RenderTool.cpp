/*
 * Writes the input buffer and state blob under fixed names in workFolder, runs the renderer
 * executable as a child process and reads its WAV output back. Every call overwrites the files
 * already in that folder, so renders running at the same time need separate folders.
 */
#include "RenderTool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
bool writeFloatWav (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file)
{
    // JUCE's file output stream appends to an existing file, so the old one is removed first.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return false;

    // The writer owns the stream from here on, so the unique_ptr lets go of it.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes the stream even when opening fails; a missing or unreadable file gives an
    // empty buffer.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace

namespace RenderTool
{
juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, double sampleRate,
                                 const juce::MemoryBlock& stateBlob, int blockSize, const juce::File& workFolder,
                                 const juce::StringArray& moreOptions)
{
    const auto inputFile = workFolder.getChildFile ("input.wav");
    const auto stateFile = workFolder.getChildFile ("state.bin");
    const auto outputFile = workFolder.getChildFile ("output.wav");

    if (! writeFloatWav (input, sampleRate, inputFile) || ! stateFile.replaceWithData (stateBlob.getData(), stateBlob.getSize()))
    {
        ADD_FAILURE() << "cannot write the renderer's input files in " << workFolder.getFullPathName();
        return {};
    }

    juce::ChildProcess renderer;
    juce::StringArray command { OMBREVANE_RENDER_PATH, inputFile.getFullPathName(), outputFile.getFullPathName(),
                                "--state", stateFile.getFullPathName(), "--block", juce::String (blockSize),
                                "--tail", "0", "--quiet" };
    // Extra options come after the defaults on the command line.
    command.addArray (moreOptions);

    if (! renderer.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "cannot start " << OMBREVANE_RENDER_PATH;
        return {};
    }

    // Reading all output first waits until the renderer closes its pipes; the exit wait then
    // allows up to two minutes.
    const auto said = renderer.readAllProcessOutput();

    if (! renderer.waitForProcessToFinish (120000) || renderer.getExitCode() != 0)
    {
        ADD_FAILURE() << "ombrevane-render failed: " << said;
        return {};
    }

    return readWav (outputFile);
}
} // namespace RenderTool
