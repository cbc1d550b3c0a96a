#pragma once

// The fixture of the tests that run the built ombrevane-render: a temporary
// home folder with a folder for the files of one test, the program run to
// completion, files written and read back through the framework's formats.

#include "tests/support/TemporaryHome.h"
#include "tests/support/ProgramRun.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

inline const juce::File renderTool { OMBREVANE_BINARY_DIR "/tools/render/ombrevane-render" };

class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (renderTool.existsAsFile()) << renderTool.getFullPathName();
        folder = home.path().getChildFile ("renders");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    ProgramRun run (juce::StringArray arguments)
    {
        arguments.add ("--quiet");
        return ProgramRun::of (renderTool, arguments);
    }

    // A file holding one impulse of `height` at frame 0.
    juce::File writeImpulse (const juce::String& name, int channels, double sampleRate, int frames, float height)
    {
        juce::WavAudioFormat wav;
        return writeImpulseAs (wav, 32, name, channels, sampleRate, frames, height);
    }

    juce::File writeImpulseAs (juce::AudioFormat& format, int bits, const juce::String& name, int channels,
                               double sampleRate, int frames, float height)
    {
        juce::AudioBuffer<float> audio (channels, frames);
        audio.clear();
        for (int ch = 0; ch < channels; ++ch)
            audio.setSample (ch, 0, height);

        const auto file = folder.getChildFile (name);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            file.createOutputStream().release(), sampleRate, (unsigned int) channels, bits, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
        return file;
    }

    struct Rendered
    {
        juce::AudioBuffer<float> audio;
        double sampleRate = 0.0;
        int bits = 0;
    };

    static Rendered readBack (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        Rendered rendered;
        if (reader == nullptr)
            return rendered;

        rendered.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&rendered.audio, 0, (int) reader->lengthInSamples, 0, true, true);
        rendered.sampleRate = reader->sampleRate;
        rendered.bits = (int) reader->bitsPerSample;
        return rendered;
    }

    // Only the input (and possibly an earlier output) in the folder: no
    // temporary file was left behind.
    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    // The bytes a running renderer has written so far into a file that has
    // no name yet in `folder` (as the system shows it: "FOLDER/#INODE
    // (deleted)"); 0 while it has none.
    static int64_t bytesWrittenUnnamed (pid_t renderer, const juce::File& inFolder)
    {
        const auto prefix = inFolder.getFullPathName().toStdString() + "/#";
        std::error_code error;
        int64_t bytes = 0;

        for (const auto& fd : std::filesystem::directory_iterator ("/proc/" + std::to_string (renderer) + "/fd", error))
        {
            const auto target = std::filesystem::read_symlink (fd.path(), error).string();
            struct stat status = {};

            if (target.rfind (prefix, 0) == 0 && ::stat (fd.path().c_str(), &status) == 0)
                bytes = std::max (bytes, (int64_t) status.st_size);
        }

        return bytes;
    }

    static juce::File corpusFile (const char* path)
    {
        return juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus").getChildFile (path);
    }

    TemporaryHome home;
    juce::File folder;
};
