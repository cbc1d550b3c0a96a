// The renderer's input files: every format and sample format it reads, and
// files that lie (cut off, chunks, blocks and pages claiming what is not
// there, impossible channel counts and rates). Each is read for the frames
// it really holds or refused with one line, within seconds and a bounded
// amount of memory, and a refused file leaves nothing behind.

#include "tests/support/ChildProcess.h"
#include "tests/tools/ForgedAudioFiles.h"
#include "tests/tools/RenderToolFixture.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

using namespace ForgedAudioFiles;

namespace
{
// Any input here is a few kilobytes at 8 kHz: with the 7.7 MB tape, the
// renderer needs some tens of megabytes (more under the sanitizers). The
// framework's reader took gigabytes for some of these files.
constexpr long largestResidentKiB = 512 * 1024;

// What runWithin30Seconds saw: whether the renderer ended in time, its exit status (-1 on a
// timeout or an exit by signal), and its log with trailing whitespace trimmed.
struct Finished
{
    bool inTime = false;
    int exitCode = -1;
    juce::String output;
};

// refused: status 1, the input left alone in the folder. rendered: status 0 and no output.
// renderedWithWarning: status 0 and one warning line.
enum class Outcome { refused, rendered, renderedWithWarning };

// One input given to the renderer, built from a seed by the functions below, together with
// everything expectOutcome checks for it.
struct InputCase
{
    std::string name;
    std::string bytes;
    Outcome outcome;
    int frames;                  // rendered, or the frames the warning says the file holds
    const char* says = nullptr;  // a text the one line holds, when it says something
};

// The renderer's memory high-water mark so far (the largest of the
// children this test process has waited for).
long largestChildResidentKiB()
{
    // ru_maxrss is in kilobytes on Linux, the unit of largestResidentKiB, and counts only children
    // already waited for, so it is read after waitForExit.
    struct rusage usage {};
    getrusage (RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Each case changes one thing in the 16-bit stereo seed, whose 640-byte data chunk holds 160
// frames of 4 bytes.
std::vector<InputCase> wavCases()
{
    const auto seedFile = seed ("wav-16bit-stereo.wav");   // 160 frames of 4 bytes
    const auto chunks = chunksOf (seedFile, Endian::little);
    const auto fmt = bodyOf (chunks, "fmt ");
    const auto data = bodyOf (chunks, "data");
    // A multiple of 4 just under 2^32, so a data chunk claiming it claims 4294967280 / 4 =
    // 1073741820 whole frames, the count the warning must name.
    constexpr uint32_t fourGB = 0xfffffff0u;

    const auto wav = [] (std::vector<Chunk> parts) { return container ("RIFF", "WAVE", parts, Endian::little); };
    // Overwrites bytes of the fmt body in place, where the WAV format puts the channel count at
    // offset 2 and the sample rate at offset 4, then rebuilds the file with the real data chunk.
    const auto withFmtField = [&] (size_t at, const std::string& value) {
        auto changed = fmt;
        changed.replace (at, value.size(), value);
        return wav ({ { "fmt ", changed, {} }, { "data", data, {} } });
    };

    // The seed's header is 44 bytes, so keeping 44 + 320 bytes leaves 80 of the 160 frames the
    // header still claims. The 4 GB RIFF size alone is expected to render without a warning.
    std::vector<InputCase> cases {
        { "labelled WAV cut like a partial download (reproducer)", seed ("reproducer-render-wav-labels-cut.wav"), Outcome::rendered, 2400 },
        { "WAV whose bext chunk claims 3.6 GB (reproducer)", seed ("reproducer-render-wav-chunk-size-lies.wav"), Outcome::refused, 0, "cannot read input" },
        { "WAV cut in the middle of its samples", seedFile.substr (0, 44 + data.size() / 2), Outcome::renderedWithWarning, 80, "claims 160 frames" },
        { "WAV data chunk claiming 4 GB", wav ({ { "fmt ", fmt, {} }, { "data", data, fourGB } }), Outcome::renderedWithWarning, 160, "claims 1073741820 frames" },
        { "WAV RIFF size claiming 4 GB", seedFile.substr (0, 4) + littleEndian32 (fourGB) + seedFile.substr (8), Outcome::rendered, 160 },
        { "WAV fmt chunk claiming 4 GB", wav ({ { "fmt ", fmt, fourGB }, { "data", data, {} } }), Outcome::refused, 0, "cannot read input" },
        { "WAV cut inside its fmt chunk", seedFile.substr (0, 30), Outcome::refused, 0, "cannot read input" },
        { "WAV with 65535 channels", withFmtField (2, "\xff\xff"), Outcome::refused, 0, "cannot read input" },
        { "WAV at 0 Hz", withFmtField (4, littleEndian32 (0)), Outcome::refused, 0, "cannot read input" },
        { "WAV at 4.3 GHz", withFmtField (4, littleEndian32 (0xffffffffu)), Outcome::refused, 0, "cannot read input" },
        { "WAV at 500 Hz", withFmtField (4, littleEndian32 (500)), Outcome::refused, 0, "unusable sample rate" },
        { "WAV smpl chunk counting 4 billion loops",
          wav ({ { "fmt ", fmt, {} }, { "smpl", std::string (28, '\0') + littleEndian32 (0xffffffffu) + std::string (28, '\0'), {} }, { "data", data, {} } }),
          Outcome::rendered, 160 },
        { "WAV cue chunk counting 4 billion points",
          wav ({ { "fmt ", fmt, {} }, { "cue ", littleEndian32 (0xffffffffu) + std::string (24, '\0'), {} }, { "data", data, {} } }),
          Outcome::rendered, 160 },
        { "WAV label claiming 4 GB in its cue list",
          wav ({ { "fmt ", fmt, {} }, { "data", data, {} }, { "LIST", "adtl" "labl" + littleEndian32 (fourGB) + littleEndian32 (1) + "verse", {} } }),
          Outcome::rendered, 160 },
        { "WAV with every metadata chunk, cut at three quarters", seed ("wav-metadata-chunks.wav").substr (0, 1288),
          Outcome::renderedWithWarning, 155, "claims 160 frames" },
    };

    // Each kind of metadata chunk claiming 4 GB: before the samples it hides
    // them, so the file is refused; after them it is skipped.
    for (const char* id : { "bext", "smpl", "cue ", "LIST", "iXML", "inst", "acid", "cart", "JUNK" })
    {
        // Each id gets the same 64-byte chunk claiming fourGB, placed once before the data chunk
        // and once after it: 9 ids, 18 cases.
        const Chunk liar { id, std::string (64, '\x01'), fourGB };
        cases.push_back ({ std::string ("WAV ") + id + " chunk claiming 4 GB before the samples",
                           wav ({ { "fmt ", fmt, {} }, liar, { "data", data, {} } }), Outcome::refused, 0, "cannot read input" });
        cases.push_back ({ std::string ("WAV ") + id + " chunk claiming 4 GB after the samples",
                           wav ({ { "fmt ", fmt, {} }, { "data", data, {} }, liar }), Outcome::rendered, 160 });
    }

    return cases;
}

// `whole` holds only the seed's COMM and SSND chunks, in that order, in a FORM rebuilt by
// container.
std::vector<InputCase> aiffCases()
{
    const auto seedFile = seed ("aiff-16bit-stereo.aiff");   // 160 frames of 4 bytes
    const auto chunks = chunksOf (seedFile, Endian::big);
    const auto comm = bodyOf (chunks, "COMM");
    const auto ssnd = bodyOf (chunks, "SSND");   // offset, block size, then the samples
    constexpr uint32_t fourGB = 0xfffffff0u;

    const auto aiff = [] (std::vector<Chunk> parts) { return container ("FORM", "AIFF", parts, Endian::big); };
    // COMM fields are big-endian: the channel count at offset 0 and the frame count at offset 2.
    const auto withCommField = [&] (size_t at, const std::string& value) {
        auto changed = comm;
        changed.replace (at, value.size(), value);
        return aiff ({ { "COMM", changed, {} }, { "SSND", ssnd, {} } });
    };
    const auto whole = aiff ({ { "COMM", comm, {} }, { "SSND", ssnd, {} } });

    // Dropping the last 320 bytes removes 80 frames of 4 bytes. The SSND body begins with an
    // 8-byte offset and block size, so a size of fourGB claims (4294967280 - 8) / 4 = 1073741818
    // frames. An offset of 0xffffff00 points past every sample, which leaves 0 frames.
    std::vector<InputCase> cases {
        { "AIFF cut in the middle of its samples", whole.substr (0, whole.size() - 320), Outcome::renderedWithWarning, 80, "claims 160 frames" },
        { "AIFF sound chunk claiming 4 GB", aiff ({ { "COMM", comm, {} }, { "SSND", ssnd, fourGB } }),
          Outcome::renderedWithWarning, 160, "claims 1073741818 frames" },
        { "AIFF sound chunk whose samples start 4 GB in",
          aiff ({ { "COMM", comm, {} }, { "SSND", bigEndian32 (0xffffff00u) + ssnd.substr (4), {} } }), Outcome::renderedWithWarning, 0, "claims 160 frames" },
        { "AIFF common chunk claiming 4 GB", aiff ({ { "COMM", comm, fourGB }, { "SSND", ssnd, {} } }), Outcome::refused, 0, "cannot read input" },
        { "AIFF with 65535 channels", withCommField (0, "\xff\xff"), Outcome::refused, 0, "cannot read input" },
        { "AIFF common chunk counting 4 billion frames", withCommField (2, bigEndian32 (0xffffffffu)), Outcome::rendered, 160 },
        { "AIFF marker chunk counting 65535 markers",
          aiff ({ { "COMM", comm, {} }, { "MARK", std::string ("\xff\xff" "\x00\x01" "\x00\x00\x00\x10" "\x03" "abc", 12), {} }, { "SSND", ssnd, {} } }),
          Outcome::rendered, 160 },
    };

    // Unlike the WAV loop, each lying chunk here goes only before SSND, and each file is expected
    // to be refused.
    for (const char* id : { "MARK", "INST", "APPL", "NAME", "ANNO", "COMT" })
        cases.push_back ({ std::string ("AIFF ") + id + " chunk claiming 4 GB",
                           aiff ({ { "COMM", comm, {} }, { id, std::string (64, '\x01'), fourGB }, { "SSND", ssnd, {} } }),
                           Outcome::refused, 0, "cannot read input" });

    return cases;
}

std::vector<InputCase> flacCases()
{
    const auto seedFile = seed ("flac-16bit-stereo.flac");   // 400 frames
    std::string frames;
    const auto blocks = flacBlocksOf (seedFile, frames);
    const auto streamInfo = blocks.front();

    // Copies every block and sets one header length, leaving the real body in place; index 0 is
    // the stream header.
    const auto claiming = [&] (size_t index, uint32_t length) {
        auto changed = blocks;
        changed[index].claimedLength = length;
        return flacFile (changed, frames);
    };

    // With these three bytes zeroed the header gives a sample rate of 0 Hz, the case checked
    // below.
    auto silentStreamInfo = streamInfo;
    // The sample rate (20 bits), the channel count and the sample size's top bit.
    silentStreamInfo.body.replace (10, 3, std::string (3, '\0'));

    // Cases built with flacFile keep only the stream header and one forged block, so the forged
    // block is flagged last and the seed's frames follow it directly.
    return {
        { "FLAC stream header claiming 16 MB", claiming (0, 0xffffff), Outcome::refused, 0, "cannot read input" },
        { "FLAC comment block claiming 16 MB", claiming (1, 0xffffff), Outcome::refused, 0, "cannot read input" },
        { "FLAC seek table claiming 16 MB", flacFile ({ streamInfo, { 3, std::string (18, '\0'), 0xffffff } }, frames),
          Outcome::renderedWithWarning, 0, "claims 400 frames" },
        { "FLAC picture whose type claims 4 GB",
          flacFile ({ streamInfo, { 6, bigEndian32 (3) + bigEndian32 (0xffffffffu) + "image/png", {} } }, frames), Outcome::refused, 0, "cannot read input" },
        { "FLAC comment block counting 4 billion comments",
          flacFile ({ streamInfo, { 4, littleEndian32 (4) + "sox!" + littleEndian32 (0xffffffffu) + littleEndian32 (0xfffffff0u) + "a=b", {} } }, frames),
          Outcome::refused, 0, "cannot read input" },
        { "FLAC at 0 Hz", flacFile ({ silentStreamInfo }, frames), Outcome::refused, 0, "cannot read input" },
        { "FLAC cut inside its metadata", seedFile.substr (0, 60), Outcome::refused, 0, "cannot read input" },
    };
}

std::vector<InputCase> oggAndOtherCases()
{
    const auto ogg = seed ("ogg-vorbis-stereo.ogg");   // 800 frames, one page of audio

    // A 200-byte prefix ends inside the Vorbis headers. withLastGranule moves the last page's end
    // position to 2^40 with a matching checksum, so the page passes its checksum test.
    return {
        { "Ogg Vorbis cut inside its headers", ogg.substr (0, 200), Outcome::refused, 0, "cannot read input" },
        // The decoder trims the last packet to the end position the last
        // page gives; a forged one leaves the whole packet.
        { "Ogg Vorbis whose last page claims 2^40 frames", withLastGranule (ogg, int64_t (1) << 40), Outcome::rendered, 1024 },
        { "empty file", {}, Outcome::refused, 0, "cannot read input" },
        { "four bytes of a WAV header", "RIFF", Outcome::refused, 0, "cannot read input" },
        { "MP3 frames", std::string ("\xff\xfb\x90\x64", 4) + std::string (400, '\0'), Outcome::refused, 0, "cannot read input" },
    };
}

// Runs the renderer as a child process with its output going to a log in the home, then checks
// each case on exit status, a single line of output, frames read back, and the files left in
// `folder`.
class RenderInputFilesTest : public RenderToolTest
{
protected:
    // Runs the renderer, waiting at most 30 seconds.
    Finished runWithin30Seconds (const juce::StringArray& arguments)
    {
        ChildProcess::Options options;
        options.arguments = { renderTool.getFullPathName().toStdString() };

        for (const auto& argument : arguments)
            options.arguments.push_back (argument.toStdString());

        options.arguments.push_back ("--quiet");
        options.environment = environmentWithout ({});
        // The log lives in the home, outside `folder`, so it never shows up in filesInFolder.
        options.logFile = home.path().getChildFile ("render.log").getFullPathName().toStdString();

        ChildProcess render (options);
        const auto status = render.waitForExit (std::chrono::seconds (30));

        Finished finished;
        finished.inTime = status.has_value();
        finished.exitCode = status.has_value() && WIFEXITED (*status) ? WEXITSTATUS (*status) : -1;

        std::ifstream log (options.logFile);
        std::stringstream text;
        text << log.rdbuf();
        // Trimming drops the final newline, so one line of output holds no '\n' for
        // expectOutcome's check.
        finished.output = juce::String (text.str()).trimEnd();
        return finished;
    }

    void expectOutcome (const InputCase& c)
    {
        SCOPED_TRACE (c.name);
        // (The framework's replaceWithData would delete the file for no bytes.)
        const auto input = folder.getChildFile ("input");
        std::ofstream (input.getFullPathName().toStdString(), std::ios::binary) << c.bytes;
        // Confirms the whole input was written, including the empty case of size 0.
        ASSERT_EQ (input.getSize(), (int64_t) c.bytes.size());
        const auto output = folder.getChildFile ("output.wav");
        // An output left by an earlier case would otherwise pass for this case's render.
        output.deleteFile();

        const auto result = runWithin30Seconds ({ input.getFullPathName(), output.getFullPathName() });
        ASSERT_TRUE (result.inTime) << "the renderer was still busy after 30 s";
        // The mark is the largest of every renderer reaped so far in this process, not only this
        // case's.
        EXPECT_LT (largestChildResidentKiB(), largestResidentKiB);
        EXPECT_FALSE (result.output.containsChar ('\n')) << result.output;

        if (c.outcome == Outcome::refused)
        {
            EXPECT_EQ (result.exitCode, 1) << result.output;
            EXPECT_TRUE (result.output.contains (c.says)) << result.output;
            // Only the input remains: a refusal leaves neither an output nor a temporary file.
            EXPECT_EQ (filesInFolder(), juce::StringArray ({ "input" }));
            return;
        }

        ASSERT_EQ (result.exitCode, 0) << result.output;

        if (c.outcome == Outcome::rendered)
            EXPECT_TRUE (result.output.isEmpty()) << result.output;
        else
            EXPECT_TRUE (result.output.contains ("warning") && result.output.contains (c.says)
                         && result.output.contains ("holds " + juce::String (c.frames) + ";"))
                << result.output;

        // readBack gives an empty buffer when the output cannot be opened, so a missing output
        // fails here with 0 frames.
        EXPECT_EQ (readBack (output).audio.getNumSamples(), c.frames);
    }
};
} // namespace

TEST_F (RenderInputFilesTest, EveryFormatAndSampleFormatIsRead)
{
    // The seeds, made with sox: 8 kHz sines at full scale.
    const struct { const char* seedName; int channels; int frames; } cases[] = {
        { "wav-8bit-mono.wav", 1, 160 },       { "wav-16bit-stereo.wav", 2, 160 },  { "wav-24bit-mono.wav", 1, 160 },
        { "wav-float-stereo.wav", 2, 80 },     { "wav-metadata-chunks.wav", 2, 160 },
        { "aiff-16bit-stereo.aiff", 2, 160 },  { "aifc-float-mono.aifc", 1, 160 },  { "aiff-metadata-chunks.aiff", 2, 160 },
        { "flac-16bit-stereo.flac", 2, 400 },  { "flac-24bit-mono.flac", 1, 400 },  { "flac-metadata-blocks.flac", 2, 400 },
        { "ogg-vorbis-stereo.ogg", 2, 800 },   { "ogg-vorbis-mono.ogg", 1, 800 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seedName);
        // Each output is named after its seed, so the renders of the 13 seeds stay apart in the
        // folder.
        const auto output = folder.getChildFile (juce::String (c.seedName) + ".wav");

        // Dry only: what comes out is the input as the renderer read it.
        const auto result = run ({ corpusFile ((std::string ("render-input/") + c.seedName).c_str()).getFullPathName(),
                                   output.getFullPathName(), "--set", "mix=0", "--set", "reverbEnabled=0" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.isEmpty()) << result.output;

        const auto rendered = readBack (output);
        // Every seed is at 8 kHz; the float stereo seed holds 80 frames, the FLAC seeds 400 and
        // the Ogg seeds 800.
        EXPECT_EQ (rendered.sampleRate, 8000.0);
        ASSERT_EQ (rendered.audio.getNumChannels(), c.channels);
        ASSERT_EQ (rendered.audio.getNumSamples(), c.frames);

        // Full scale, whatever the sample format: read neither as a
        // fraction nor as a multiple of the right scale.
        for (int channel = 0; channel < c.channels; ++channel)
        {
            const float peak = rendered.audio.getMagnitude (channel, 0, c.frames);
            EXPECT_GT (peak, 0.7f);
            EXPECT_LE (peak, 1.05f);
        }
    }
}

TEST_F (RenderInputFilesTest, LyingWavFilesAreReadForWhatTheyHoldOrRefused)
{
    for (const auto& c : wavCases())
        expectOutcome (c);
}

TEST_F (RenderInputFilesTest, LyingAiffFilesAreReadForWhatTheyHoldOrRefused)
{
    for (const auto& c : aiffCases())
        expectOutcome (c);
}

TEST_F (RenderInputFilesTest, LyingFlacFilesAreReadForWhatTheyHoldOrRefused)
{
    for (const auto& c : flacCases())
        expectOutcome (c);
}

TEST_F (RenderInputFilesTest, LyingOggAndOtherFilesAreReadForWhatTheyHoldOrRefused)
{
    for (const auto& c : oggAndOtherCases())
        expectOutcome (c);
}

TEST_F (RenderInputFilesTest, AnOggFileCutLikeAPartialDownloadRendersThePagesItHolds)
{
    // Two seconds of noise span several pages; the last third is lost.
    juce::AudioBuffer<float> noise (2, 88200);
    // A fixed seed makes the noise, and so the encoded bytes and the cut point, the same on every
    // run.
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::MemoryBlock encoded;
    {
        // The writer owns the stream and finishes the file when it goes.
        juce::OggVorbisAudioFormat vorbis;
        // Leaving this block destroys the writer, so `encoded` is complete before it is cut below.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            vorbis.createWriterFor (new juce::MemoryOutputStream (encoded, false), 44100.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (noise, 0, noise.getNumSamples());
    }

    const auto cut = folder.getChildFile ("cut.ogg");
    // Keeps two thirds of the bytes, so the render must hold some frames but fewer than the 88200
    // written.
    ASSERT_TRUE (cut.replaceWithData (encoded.getData(), encoded.getSize() * 2 / 3));

    const auto output = folder.getChildFile ("cut-rendered.wav");
    const auto result = run ({ cut.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const int frames = readBack (output).audio.getNumSamples();
    EXPECT_GT (frames, 0);
    EXPECT_LT (frames, 88200);
}
