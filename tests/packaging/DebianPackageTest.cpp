// The Debian package, built from the Release build under test by the same
// CPack configuration scripts/package.sh uses, then looked at as Debian's
// tools and a user see it: its control fields and contents, lintian's
// verdict, and the programs unpacked from it running.

#include "InstalledLayout.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Debian's file name pattern is name_version_architecture.deb. The version is joined in at compile
// time by string-literal concatenation, so this name only matches an amd64 package built at the
// configured project version.
const juce::String packageFileName = "ombrevane_" OMBREVANE_PROJECT_VERSION "_amd64.deb";

// This uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros only work in functions
// returning void. A missing tool records a failure, yet the test goes on with a File made from the
// empty path.
juce::File debianTool (const std::string& name)
{
    const auto path = findProgram (name);
    EXPECT_NE (path, "") << name << " is missing: scripts/setup.sh --with-test-tools installs it";
    return juce::File (path);
}

// One control field as dpkg-deb reads it.
juce::String controlField (const juce::File& package, const juce::String& field)
{
    // dpkg-deb --field prints just the field's value followed by a newline. trim() removes that
    // newline so the result compares equal to a bare expected string.
    return ProgramRun::of (debianTool ("dpkg-deb"), { "--field", package.getFullPathName(), field }).output.trim();
}

// The plain files the package holds, without the leading "./".
std::set<std::string> packagedFiles (const juce::File& package)
{
    std::set<std::string> files;
    const auto listing = ProgramRun::of (debianTool ("dpkg-deb"), { "--contents", package.getFullPathName() });

    // Each line of dpkg-deb --contents is a tar-style listing that begins with a mode string. A
    // leading '-' marks a plain file, so folders and links are skipped. The path is whatever
    // follows the first " ./": for example, "-rwxr-xr-x root/root ... ./usr/bin/x" gives
    // "usr/bin/x".
    for (const auto& line : juce::StringArray::fromLines (listing.output))
        if (line.startsWith ("-"))
            files.insert (line.fromFirstOccurrenceOf (" ./", false, false).toStdString());

    return files;
}

// This writes a stereo 24-bit WAV holding a 440 Hz sine at amplitude 0.5, with the same samples on
// both channels. At 44100 Hz the phase advances by 2π·440/44100, about 0.0627 radians, per frame.
void writeTone (const juce::File& file, double sampleRate, int frames)
{
    juce::AudioBuffer<float> tone (2, frames);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            tone.setSample (channel, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * (float) i / (float) sampleRate));

    juce::WavAudioFormat wav;
    // The released stream is handed to the writer. The WAV header is completed when the writer is
    // destroyed at the end of this function, so the file is only ready to read after writeTone
    // returns.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), sampleRate, 2, 24, {}, 0));
    // An ASSERT inside this helper returns only from writeTone, not from the test. The caller
    // carries on and fails later, when it reads the file.
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (tone, 0, frames);
}
} // namespace

TEST (DebianPackageTest, BuildsAPackageLintianAcceptsWhoseProgramsRun)
{
    // Any other build type skips rather than fails. The type is compared as a string against the
    // configured value, so the check needs the exact spelling "Release".
    if (juce::String (OMBREVANE_BUILD_TYPE) != "Release")
        GTEST_SKIP() << "the package is built from a Release build; this build is " OMBREVANE_BUILD_TYPE;

    const TemporaryFolder output ("ombrevane-package");
    // cpack is run with the build tree's CPackConfig.cmake, and -B sends the package into the
    // temporary folder.
    const auto build = ProgramRun::of (juce::File (OMBREVANE_CPACK_COMMAND),
                                       { "--config", OMBREVANE_BINARY_DIR "/CPackConfig.cmake", "-B", output.path().c_str() });
    ASSERT_EQ (build.exitCode, 0) << build.output;

    const auto package = juce::File (output.path().c_str()).getChildFile (packageFileName);
    ASSERT_TRUE (package.existsAsFile()) << build.output;

    {
        SCOPED_TRACE ("control fields");
        EXPECT_EQ (controlField (package, "Package"), "ombrevane");
        EXPECT_EQ (controlField (package, "Version"), OMBREVANE_PROJECT_VERSION);
        EXPECT_EQ (controlField (package, "Architecture"), "amd64");
        EXPECT_EQ (controlField (package, "Section"), "sound");
        EXPECT_EQ (controlField (package, "Maintainer"), OMBREVANE_PACKAGE_MAINTAINER);

        // Found by dpkg-shlibdeps in the binaries' links, and the libraries
        // JUCE opens itself: X11 for any window, JACK when chosen.
        const auto depends = controlField (package, "Depends");

        // Names with a trailing space must be followed by a space, as they are before a version
        // constraint. This also stops "libc6" from matching a longer name that starts with it. The
        // two X11 libraries are matched without the space.
        for (const auto* name : { "libc6 ", "libasound2 ", "libfreetype6 ", "libsleef3 ", "libexpat1 ", "libx11-6", "libxext6" })
            EXPECT_TRUE (depends.contains (name)) << name << " missing from Depends: " << depends;

        EXPECT_TRUE (controlField (package, "Recommends").contains ("libjack-jackd2-0 | libjack0"));
    }

    {
        SCOPED_TRACE ("contents");
        std::set<std::string> expected { "usr/share/doc/ombrevane/copyright", "usr/share/doc/ombrevane/changelog.gz" };

        for (const auto& file : InstalledLayout::files())
            expected.insert ("usr/" + file);

        EXPECT_EQ (packagedFiles (package), expected);
    }

    {
        SCOPED_TRACE ("lintian");
        // --fail-on makes lintian exit non-zero for errors and warnings. The output is also
        // searched for the "E: " and "W: " tag prefixes, so a tag that leaves the exit status at 0
        // still fails the test.
        const auto report = ProgramRun::of (debianTool ("lintian"), { "--fail-on", "error,warning", package.getFullPathName() });
        EXPECT_EQ (report.exitCode, 0) << report.output;
        EXPECT_FALSE (report.output.contains ("E: ") || report.output.contains ("W: ")) << report.output;
    }

    {
        SCOPED_TRACE ("unpacked programs");
        const TemporaryFolder unpacked ("ombrevane-unpacked");
        // dpkg -x only unpacks the archive into the folder. It runs no maintainer scripts and
        // installs nothing.
        const auto extract = ProgramRun::of (debianTool ("dpkg"), { "-x", package.getFullPathName(), unpacked.path().c_str() });
        ASSERT_EQ (extract.exitCode, 0) << extract.output;

        const auto render = juce::File (unpacked.path().c_str()).getChildFile ("usr/bin/ombrevane-render");
        const auto help = ProgramRun::of (render, { "--help" });
        EXPECT_EQ (help.exitCode, 0) << help.output;
        EXPECT_TRUE (help.output.startsWith ("Usage: ombrevane-render")) << help.output;

        constexpr double sampleRate = 44100.0;
        const auto input = juce::File (output.path().c_str()).getChildFile ("tone.wav");
        const auto result = input.getSiblingFile ("echo.wav");
        // 11025 frames at 44100 Hz is 0.25 s of tone.
        writeTone (input, sampleRate, 11025);

        // At 44100 Hz, --tail 0.25 is 11025 extra frames after the input ends, which gives the
        // expected length of 11025 + 11025 = 22050.
        const auto run = ProgramRun::of (render, { input.getFullPathName(), result.getFullPathName(),
                                                   "--set", "delayMode=0", "--set", "delay=0.1", "--tail", "0.25", "--quiet" });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (result.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, sampleRate);
        EXPECT_EQ (reader->lengthInSamples, 11025 + 11025);

        // The echo of the tone still sounds in the tail.
        juce::AudioBuffer<float> tail (2, 4410);
        // This reads 4410 frames (0.1 s) starting 2205 frames (0.05 s) after the input ends, where
        // the tone itself has stopped. The 0.01 threshold is far below the tone's amplitude of
        // 0.5.
        reader->read (&tail, 0, 4410, 11025 + 2205, true, true);
        EXPECT_GT (tail.getMagnitude (0, 4410), 0.01f);
    }
}
