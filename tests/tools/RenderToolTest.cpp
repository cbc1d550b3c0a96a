// Runs the built ombrevane-render on generated files: the echo it must
// hold, mono files, sample formats, and one clear error line with no output
// for every bad argument.

#include "tests/tools/RenderToolFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Polling.h"
#include "tests/support/ProcessorTestUtils.h"

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>

namespace
{
// The height and position of an echo shared between neighbouring frames
// near `frame` (a delay set through a parameter may land between two).
struct Echo
{
    double height = 0.0;
    double position = 0.0;
};

// Sums the seven frames from frame - 3 to frame + 3 and takes their centroid: 0.3 at frame 100 and
// 0.1 at 101 give a height of 0.4 and a position of (30 + 10.1) / 0.4 = 100.25. The position is 0
// when the window sums to 0, and callers keep the window inside the buffer.
Echo echoNear (const juce::AudioBuffer<float>& audio, int channel, int frame)
{
    Echo echo;
    double weighted = 0.0;

    for (int i = frame - 3; i <= frame + 3; ++i)
    {
        echo.height += audio.getSample (channel, i);
        weighted += (double) i * audio.getSample (channel, i);
    }

    echo.position = echo.height != 0.0 ? weighted / echo.height : 0.0;
    return echo;
}

// Plain tape: one echo, no regeneration, no modulation, no tank.
juce::StringArray plainEcho (const juce::String& delay)
{
    // Feedback, drive, wow, the LFO and the reverb are all set off and mix is set to 1, as the
    // expected heights and the silence around the echo assume.
    return { "--set", "delay=" + delay, "--set", "feedback=0", "--set", "drive=0", "--set", "wow=0",
             "--set", "lfoEnabled=0", "--set", "reverbEnabled=0", "--set", "mix=1" };
}

mode_t currentUmask()
{
    // umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask (0);
    ::umask (mask);
    return mask;
}

// Rewrites the size of a WAV file's "data" chunk, so its header claims
// `frames` frames whatever the file holds.
void claimFrames (const juce::File& wav, uint32_t frames, uint32_t bytesPerFrame)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (wav.loadFileAsData (bytes));
    auto* data = static_cast<uint8_t*> (bytes.getData());
    int at = -1;

    // Scans one byte at a time from offset 12, past the RIFF head, and stops at the first "data"
    // tag.
    for (int i = 12; i + 8 <= (int) bytes.getSize() && at < 0; ++i)
        if (std::memcmp (data + i, "data", 4) == 0)
            at = i;

    ASSERT_GE (at, 0);
    // The size is written little-endian after the tag; 441000 frames of 8 bytes give 3528000. The
    // samples stay as they were, so the header lies whenever the counts differ.
    const uint32_t size = frames * bytesPerFrame;

    for (int byte = 0; byte < 4; ++byte)
        data[at + 4 + byte] = (uint8_t) (size >> (8 * byte));

    ASSERT_TRUE (wav.replaceWithData (bytes.getData(), bytes.getSize()));
}

// Rewrites the total sample count in a FLAC file's stream header
// (36 bits at the end of the fixed fields of its first block).
void claimFlacFrames (const juce::File& flac, uint64_t frames)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (flac.loadFileAsData (bytes));
    auto* data = static_cast<uint8_t*> (bytes.getData());
    ASSERT_EQ (std::memcmp (data, "fLaC", 4), 0);

    // Offset 8 is where the stream header's body starts, after "fLaC" and a 4-byte block header.
    // The 36-bit total starts in the low four bits of its byte 13 and runs big-endian through
    // bytes 14 to 17; for 441000 (0x6BAA8) the nibble becomes 0 and the four bytes 00 06 BA A8.
    uint8_t* total = data + 8 + 13;
    // The high four bits of this byte belong to the sample size and are kept.
    total[0] = (uint8_t) ((total[0] & 0xf0) | ((frames >> 32) & 0x0f));

    for (int byte = 0; byte < 4; ++byte)
        total[1 + byte] = (uint8_t) (frames >> (8 * (3 - byte)));

    ASSERT_TRUE (flac.replaceWithData (bytes.getData(), bytes.getSize()));
}
} // namespace

TEST_F (RenderToolTest, TheOutputHoldsTheEchoAtTheSettledDelay)
{
    const auto input = writeImpulse ("impulse.wav", 2, 48000.0, 24000, 0.5f);
    const auto output = folder.getChildFile ("echo.wav");

    auto arguments = plainEcho ("0.25");
    arguments.insert (0, output.getFullPathName());
    arguments.insert (0, input.getFullPathName());
    // 24000 frames at 48 kHz is 0.5 s, and --tail 0.5 adds 24000 more. The 0.25 s delay puts the
    // echo at frame 12000, and 333 does not divide 12000, so the echo falls inside a block.
    arguments.addArray ({ "--tail", "0.5", "--block", "333" });

    const auto result = run (arguments);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.isEmpty()) << result.output;

    const auto rendered = readBack (output);
    EXPECT_EQ (rendered.sampleRate, 48000.0);
    EXPECT_EQ (rendered.bits, 32);
    ASSERT_EQ (rendered.audio.getNumChannels(), 2);
    ASSERT_EQ (rendered.audio.getNumSamples(), 24000 + 24000);   // input plus the tail

    // The delay starts settled at 0.25 s: the echo is at 12000 frames,
    // not somewhere on a glide up from the default 4 s.
    const float height = std::tanh (0.5f) / std::tanh (1.0f);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (rendered.audio.getSample (ch, 0), 0.0f);   // mix 1: the dry impulse is not heard
        EXPECT_NEAR (rendered.audio.getSample (ch, 12000), height, 1.0e-5f);
        // Frames 1 to 11999 and 12001 to the end are exactly 0: the echo does not spread from a
        // delay still moving.
        EXPECT_EQ (rendered.audio.getMagnitude (ch, 1, 11999), 0.0f);
        EXPECT_EQ (rendered.audio.getMagnitude (ch, 12001, 48000 - 12001), 0.0f);
    }

    // Only the input and the output remain; the render left no temporary file.
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "echo.wav", "impulse.wav" }));
}

// With a note value from --set delaySync the echo lands on the note at the
// --tempo (120 when none is given), whatever the tape speed.
TEST_F (RenderToolTest, TapeSyncPutsTheEchoOnTheNoteAtTheTempo)
{
    // 12000 frames at 48 kHz; each case's seconds times 48000 gives the echo's frame, such as 0.6
    // s at frame 28800, all well within the input plus the 0.5 s tail.
    const auto input = writeImpulse ("impulse.wav", 1, 48000.0, 12000, 0.5f);

    // At 120 beats a minute a quarter note lasts 0.5 s, so an eighth lasts 0.25 s. At 90 a quarter
    // lasts 2/3 s and its triplet 2/3 of that, 4/9 s, whatever tapeSpeed is. delaySync=0 uses the
    // 0.3 s delay, and --tempo=90 tests the joined form of the option.
    const struct { juce::StringArray extra; double seconds; } cases[] = {
        { { "--set", "delaySync=6" }, 0.25 },                                              // 1/8 at 120
        { { "--set", "delaySync=9", "--tempo", "100" }, 0.6 },                             // 1/4 at 100
        { { "--set", "delaySync=8", "--tempo=90", "--set", "tapeSpeed=3.75" }, 4.0 / 9.0 }, // 1/4 T at 90
        { { "--set", "delaySync=0", "--tempo", "100" }, 0.3 },                             // Free: the delay
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.extra.joinIntoString (" "));
        const auto output = folder.getChildFile ("synced.wav");
        auto arguments = plainEcho ("0.3");
        arguments.insert (0, output.getFullPathName());
        arguments.insert (0, input.getFullPathName());
        arguments.addArray (c.extra);
        arguments.addArray ({ "--tail", "0.5" });

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto rendered = readBack (output);
        // 4/9 s is 21333.33 frames, so the centroid is compared with the exact position, not with
        // the rounded frame.
        const int frame = (int) std::lround (c.seconds * 48000.0);
        EXPECT_NEAR (echoNear (rendered.audio, 0, frame).position, c.seconds * 48000.0, 0.01);
        // Silence up to four frames before the echo, just outside echoNear's seven-frame window.
        EXPECT_EQ (rendered.audio.getMagnitude (0, 1, frame - 4), 0.0f) << "nothing before the echo";
    }
}

TEST_F (RenderToolTest, MonoFilesStayMonoAndIntegerFormatsAreWritten)
{
    // 8820 frames at 44.1 kHz is 0.2 s; the 0.1 s delay puts the echo at frame 4410, and the
    // output keeps the input's 8820 frames.
    const auto input = writeImpulse ("mono.wav", 1, 44100.0, 8820, 0.5f);

    for (const int bits : { 16, 24 })
    {
        const auto output = folder.getChildFile ("mono-" + juce::String (bits) + ".wav");
        auto arguments = plainEcho ("0.1");
        arguments.insert (0, output.getFullPathName());
        arguments.insert (0, input.getFullPathName());
        arguments.addArray ({ "--bits", juce::String (bits) });

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto rendered = readBack (output);
        EXPECT_EQ (rendered.bits, bits);
        ASSERT_EQ (rendered.audio.getNumChannels(), 1);
        ASSERT_EQ (rendered.audio.getNumSamples(), 8820);
        const auto echo = echoNear (rendered.audio, 0, 4410);
        // A 16-bit step is 1/32768, about 3e-5, and the height sums seven frames, so 16-bit gets
        // the looser 1e-4.
        EXPECT_NEAR (echo.height, std::tanh (0.5f) / std::tanh (1.0f), bits == 16 ? 1.0e-4 : 1.0e-6);
        EXPECT_NEAR (echo.position, 4410.0, 0.01);
    }
}

TEST_F (RenderToolTest, SettingsApplyAfterAState)
{
    // A state with a 0.5 s delay, overridden by --set to 0.1 s.
    const auto stateFile = folder.getChildFile ("half-second.state");
    {
        // The state comes from a processor in this test process, with the delay at 0.5 s and mix
        // at 1.
        LoopwrightAudioProcessor source;
        ProcessorTestUtils::setParameter (source, "delay", 0.5f);
        ProcessorTestUtils::setParameter (source, "mix", 1.0f);
        juce::MemoryBlock blob;
        source.getStateInformation (blob);
        ASSERT_TRUE (stateFile.replaceWithData (blob.getData(), blob.getSize()));
    }

    const auto input = writeImpulse ("impulse.wav", 2, 44100.0, 44100, 0.5f);
    const auto output = folder.getChildFile ("state.wav");
    auto arguments = plainEcho ("0.1");
    // The entry before "mix=1" is its "--set", so removing two entries from there drops the whole
    // setting.
    arguments.removeRange (arguments.indexOf ("mix=1") - 1, 2);   // mix comes from the state
    arguments.insert (0, output.getFullPathName());
    arguments.insert (0, input.getFullPathName());
    arguments.addArray ({ "--state", stateFile.getFullPathName() });

    const auto result = run (arguments);
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto rendered = readBack (output);
    const auto echo = echoNear (rendered.audio, 0, 4410);
    EXPECT_NEAR (echo.height, std::tanh (0.5f) / std::tanh (1.0f), 1.0e-5);   // mix 1 from the state
    EXPECT_NEAR (echo.position, 4410.0, 0.01);                                 // 0.1 s from --set
    // The 0.5 s echo would be at frame 22050; everything from 4420, past the 0.1 s echo's window,
    // is silent, so --set replaced the state's delay.
    EXPECT_EQ (rendered.audio.getMagnitude (0, 4420, 44100 - 4420), 0.0f);    // nothing at 0.5 s
}

TEST_F (RenderToolTest, AFactoryPatchIsFoundByName)
{
    const auto input = writeImpulse ("impulse.wav", 2, 44100.0, 4410, 0.5f);
    const auto output = folder.getChildFile ("orchard.wav");

    // --set comes after --patch and replaces the patch's delay with 0.05 s, frame 2205 at 44.1
    // kHz.
    const auto result = run ({ input.getFullPathName(), output.getFullPathName(), "--patch", "06 - Infinite Orchard",
                               "--set", "delay=0.05" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    // The patch's long delay was replaced, so its echo is in the file.
    const auto rendered = readBack (output);
    // Frames 1500 to 3499 bracket the echo at 2205.
    EXPECT_GT (rendered.audio.getMagnitude (0, 1500, 2000), 0.05f);
}

// Every bad argument exits with 2 (the command line is wrong), every file
// that cannot be read or written with 1; each says what is wrong in one line
// and writes nothing.
TEST_F (RenderToolTest, EveryBadInputGivesOneLineAndWritesNothing)
{
    const auto input = writeImpulse ("in.wav", 2, 44100.0, 441, 0.5f).getFullPathName();
    const auto quad = writeImpulse ("quad.wav", 4, 44100.0, 441, 0.5f).getFullPathName();
    // 800 kHz, above the 768 kHz the renderer accepts.
    const auto tooFast = writeImpulse ("fast.wav", 1, 800000.0, 441, 0.5f).getFullPathName();
    const auto notAudio = folder.getChildFile ("not-audio.wav");
    notAudio.replaceWithText ("not audio");
    const auto fifo = home.path().getChildFile ("fifo.wav");   // no writer: opening it for reading would block
    // The FIFO sits in the home, outside `folder`, so it never appears in filesInFolder.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto out = folder.getChildFile ("out.wav").getFullPathName();
    // Read after every input is made, so a case that writes nothing leaves the folder exactly like
    // this.
    const auto before = filesInFolder();
    constexpr int file = 1, argument = 2;

    // The last six cases give numbers in hex or with exponents, and each is refused as decimal
    // reading leaves it: ".5e1" reads as 5 and is out of mix's range, and "1e999" is no tail.
    const struct
    {
        juce::StringArray arguments;
        const char* expected;
        int status;
    } cases[] = {
        { { folder.getChildFile ("missing.wav").getFullPathName(), out }, "input file not found", file },
        { { notAudio.getFullPathName(), out }, "cannot read input", file },
        { { quad, out }, "4 channels", file },
        { { input, input }, "OUTPUT is the INPUT file", file },
        { { input, out, "--set", "noSuchParameter=1" }, "unknown parameter ID", argument },
        { { input, out, "--set", "mix=loud" }, "is not a number", argument },
        { { input, out, "--set", "mix=3" }, "out of range", argument },
        { { input, out, "--state", folder.getChildFile ("none.state").getFullPathName() }, "state file not found", file },
        { { input, out, "--state", notAudio.getFullPathName() }, "not a saved state", file },
        { { input, out, "--state", "/dev/zero" }, "state file is not a regular file", file },
        { { input, out, "--patch", "No Such Patch" }, "patch not found", file },
        { { input, out, "--patch", notAudio.getFullPathName() }, "not a readable patch", file },
        { { input, out, "--patch", "/dev/zero" }, "patch is not a regular file", file },
        { { input, out, "--patch", corpusFile ("patch-file/reproducer-patch-xml-hang.lwtp").getFullPathName() }, "not a readable patch", file },
        { { home.path().getFullPathName(), out }, "INPUT is a folder", file },
        { { "/dev/zero", out }, "INPUT is not a regular file", file },
        { { fifo.getFullPathName(), out }, "INPUT is not a regular file", file },
        { { tooFast, out }, "above 768 kHz", file },
        { { input, out, "--block", "0" }, "block size", argument },
        { { input, out, "--block", "many" }, "block size", argument },
        { { input, out, "--tail", "-2" }, "tail", argument },
        { { input, out, "--bypass", "2" }, "give the span as FROM:TO", argument },
        { { input, out, "--bypass", "3:2" }, "give the span as FROM:TO", argument },
        { { input, out, "--bypass", "-1:2" }, "give the span as FROM:TO", argument },
        { { input, out, "--bypass", "a:b" }, "give the span as FROM:TO", argument },
        { { input, out, "--bypass" }, "FROM:TO", argument },
        { { input, out, "--bits", "12" }, "choose 16, 24 or 32", argument },
        { { input, out, "--tempo", "0" }, "beats per minute from 20 to 999", argument },
        { { input, out, "--tempo", "1000" }, "beats per minute from 20 to 999", argument },
        { { input, out, "--tempo", "fast" }, "beats per minute from 20 to 999", argument },
        { { input, out, "--tempo" }, "--tempo", argument },
        { { input, out, "--set", "delaySync=18" }, "a choice takes an index from 0 to 17", argument },
        { { input, out, "--set", "delaySync=2.5" }, "a choice takes an index from 0 to 17", argument },
        { { input, out, "--speed", "2" }, "unknown option --speed", argument },
        { { input }, "expected an INPUT and an OUTPUT", argument },
        { { input, folder.getChildFile ("no/such/folder.wav").getFullPathName() }, "output folder does not exist", file },

        // Numbers are decimal, as people write them.
        { { input, out, "--tempo", "0x40" }, "beats per minute from 20 to 999", argument },
        { { input, out, "--set", "delaySync=0x3" }, "\"0x3\" is not a number", argument },
        { { input, out, "--block", "0x200" }, "block size", argument },
        { { input, out, "--tail", "1e999" }, "tail", argument },
        { { input, out, "--bypass", "0x1:2" }, "give the span as FROM:TO", argument },
        { { input, out, "--set", "mix=.5e1" }, "out of range", argument },
    };

    for (const auto& c : cases)
    {
        const auto result = run (c.arguments);
        // Trimming drops a final newline, so it does not count as a second line.
        const auto text = result.output.trimEnd();

        EXPECT_EQ (result.exitCode, c.status) << c.arguments.joinIntoString (" ") << ": " << text;
        EXPECT_TRUE (text.contains (c.expected)) << text;
        EXPECT_FALSE (text.containsChar ('\n')) << text;
        // Nothing was written: the folder still lists exactly the inputs made above.
        EXPECT_EQ (filesInFolder(), before) << c.arguments.joinIntoString (" ");
    }
}

// The renderer writes only regular files: anything else at OUTPUT (a
// device, as /dev/null is, a FIFO, a socket, a link, a folder) gets one
// line and status 1 and stays exactly as it was, and a write-protected file
// is replaced only when --force (or -y) says so.
TEST_F (RenderToolTest, OnlyARegularFileIsEverReplaced)
{
    const auto input = writeImpulse ("in.wav", 1, 44100.0, 441, 0.5f);
    // Every case targets outputs/out.wav under the home; that folder is wiped and made again
    // before each case, so one case's leftover never meets the next.
    const auto output = home.path().getChildFile ("outputs").getChildFile ("out.wav");
    const auto linked = home.path().getChildFile ("outputs").getChildFile ("linked.wav");
    const auto path = output.getFullPathName().toStdString();

    // Writes "old" and makes the file read-only; 0444 is the mode a replacement under --force or
    // -y must keep.
    const auto writeProtected = [&] { return output.replaceWithText ("old") && ::chmod (path.c_str(), 0444) == 0; };
    // Binding a Unix socket to the path creates a socket file there, and closing the descriptor
    // leaves that file in place.
    const auto makeSocket = [&] {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The last byte of sun_path keeps the 0 from `address {}`, so the copied path is always
        // terminated.
        std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
        const bool bound = ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        ::close (fd);
        return bound;
    };

    const struct
    {
        const char* what;
        std::function<bool()> make;
        juce::StringArray extra;
        int status;
        const char* message; // null: replaced by the render
    } cases[] = {
        { "a device", [&] { return ::mknod (path.c_str(), S_IFCHR | 0666, makedev (1, 3)) == 0; }, {}, 1, "OUTPUT is a device, not a regular file" },
        { "a FIFO", [&] { return ::mkfifo (path.c_str(), 0600) == 0; }, {}, 1, "OUTPUT is a FIFO, not a regular file" },
        { "a socket", makeSocket, {}, 1, "OUTPUT is a socket, not a regular file" },
        { "a link to a file", [&] { return linked.replaceWithText ("linked") && linked.createSymbolicLink (output, true); }, {}, 1, "OUTPUT is a symbolic link, not a regular file" },
        { "a folder", [&] { return output.createDirectory().wasOk(); }, {}, 1, "OUTPUT is a folder, not a regular file" },
        { "a write-protected file", writeProtected, {}, 1, "OUTPUT is write-protected" },
        { "a write-protected file, --force", writeProtected, { "--force" }, 0, nullptr },
        { "a write-protected file, -y", writeProtected, { "-y" }, 0, nullptr },
        { "a file", [&] { return output.replaceWithText ("old"); }, {}, 0, nullptr },
        { "nothing", [] { return true; }, {}, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // remove_all also clears a read-only file, a folder or a link made by the previous case,
        // and linked.wav with them.
        std::filesystem::remove_all (output.getParentDirectory().getFullPathName().toStdString());
        ASSERT_TRUE (output.getParentDirectory().createDirectory().wasOk());

        if (! c.make())
        {
            // Only a device needs a right (CAP_MKNOD) that a test may lack.
            ASSERT_EQ (std::string (c.what), "a device") << std::strerror (errno);
            std::cout << "[ SKIPPED  ] " << c.what << ": " << std::strerror (errno) << "\n";
            continue;
        }

        struct stat before = {};
        // Everything but "nothing" must exist before the render; lstat describes a link itself,
        // not its target.
        ASSERT_EQ (::lstat (path.c_str(), &before) == 0, std::string (c.what) != "nothing");
        // Read only from a regular file: opening a FIFO would wait for a writer.
        const auto contentsOf = [&] (const struct stat& status) { return S_ISREG (status.st_mode) ? output.loadFileAsString() : juce::String(); };
        const auto contentsBefore = contentsOf (before);

        auto arguments = juce::StringArray { input.getFullPathName(), output.getFullPathName() };
        arguments.addArray (c.extra);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, c.status) << result.output;

        struct stat after = {};
        ASSERT_EQ (::lstat (path.c_str(), &after), 0);

        if (c.message != nullptr)
        {
            EXPECT_TRUE (result.output.trimEnd().contains (c.message)) << result.output;
            EXPECT_EQ (juce::StringArray::fromLines (result.output.trimEnd()).size(), 1) << result.output;
            // The same mode and inode show that the target was neither replaced nor changed in
            // kind.
            EXPECT_EQ (after.st_mode, before.st_mode) << "the target is as it was";
            EXPECT_EQ (after.st_ino, before.st_ino);
            EXPECT_EQ (contentsOf (after), contentsBefore);
        }
        else
        {
            EXPECT_TRUE (result.output.isEmpty()) << result.output;
            EXPECT_TRUE (S_ISREG (after.st_mode));
            EXPECT_EQ (readBack (output).audio.getNumSamples(), 441);
            // A new file gets 0644 less the umask, so 0644 under umask 022 and 0600 under 077; a
            // write-protected file replaced under --force or -y keeps 0444.
            EXPECT_EQ (after.st_mode & 0777, std::string (c.what).find ("write-protected") != std::string::npos ? 0444u : 0644u & ~currentUmask())
                << "a replaced file keeps its permissions";
        }

        if (std::string (c.what) == "a link to a file")
            EXPECT_EQ (linked.loadFileAsString(), "linked") << "what a link points to is never written";

        // Only out.wav, plus linked.wav in the link case; elsewhere linked.exists() is false
        // because the folder was wiped.
        EXPECT_EQ (std::distance (std::filesystem::directory_iterator (output.getParentDirectory().getFullPathName().toStdString()),
                                  std::filesystem::directory_iterator()),
                   linked.exists() ? 2 : 1)
            << "nothing else in the folder";
    }
}

TEST_F (RenderToolTest, HelpDescribesEveryOption)
{
    // The help must name every option, the parameter ID reverbPreDelay, and an example.
    const auto result = run ({ "--help" });
    ASSERT_EQ (result.exitCode, 0);

    for (const auto* text : { "INPUT", "OUTPUT", "--state", "--patch", "--set", "--block", "--tail", "--bypass", "--tempo", "--bits", "--force", "--quiet",
                              "reverbPreDelay", "Example" })
        EXPECT_TRUE (result.output.contains (text)) << text;
}

TEST_F (RenderToolTest, AHeaderThatClaimsMoreFramesThanTheFileHoldsRendersOnlyTheRealOnes)
{
    const struct { const char* name; int realFrames; uint32_t claimedFrames; } cases[] = {
        { "cut.wav", 4410, 441000 },   // a file cut short, or a header that lies
        { "empty.wav", 0, 44100 },     // nothing after the header
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One frame is written even for the empty case, and its bytes are cut off below.
        const auto input = writeImpulse (c.name, 2, 44100.0, juce::jmax (1, c.realFrames), 0.5f);

        if (c.realFrames == 0)
        {
            // Drop the one frame written: the file ends where its data starts.
            juce::MemoryBlock bytes;
            ASSERT_TRUE (input.loadFileAsData (bytes));
            // A stereo 32-bit float frame is 2 × 4 = 8 bytes, so the file now ends where the
            // samples would start.
            bytes.setSize (bytes.getSize() - 8);
            ASSERT_TRUE (input.replaceWithData (bytes.getData(), bytes.getSize()));
        }

        // Stereo 32-bit float: 8 bytes a frame.
        claimFrames (input, c.claimedFrames, 8);

        const auto output = folder.getChildFile (juce::String ("rendered-") + c.name);
        const auto result = run ({ input.getFullPathName(), output.getFullPathName() });

        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto lines = juce::StringArray::fromLines (result.output.trimEnd());
        ASSERT_EQ (lines.size(), 1) << result.output;
        // The single warning names the claimed count and the frames really held, such as 441000
        // claimed with "holds 4410".
        EXPECT_TRUE (lines[0].contains ("warning") && lines[0].contains (juce::String (c.claimedFrames))
                     && lines[0].contains ("holds " + juce::String (c.realFrames)))
            << result.output;

        EXPECT_EQ (readBack (output).audio.getNumSamples(), c.realFrames);
    }
}

TEST_F (RenderToolTest, AFlacFileThatHoldsFewerFramesThanItsHeaderSaysRendersOnlyTheRealOnes)
{
    const int writtenFrames = 44100;
    juce::FlacAudioFormat flac;

    const struct
    {
        const char* name;
        int64_t claimedFrames;
        double keptFraction;   // of the file's bytes
    } cases[] = {
        { "lying.flac", 441000, 1.0 },            // a header that claims ten times the frames
        { "cut.flac", writtenFrames, 0.5 },       // a file cut short, with its header whole
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One second of 16-bit stereo FLAC, 44100 frames, written before its header is changed.
        const auto input = writeImpulseAs (flac, 16, c.name, 2, 44100.0, writtenFrames, 0.5f);
        // lying.flac claims ten times what it holds; cut.flac keeps claiming the 44100 written
        // frames while the truncation below removes some of them.
        claimFlacFrames (input, (uint64_t) c.claimedFrames);

        if (c.keptFraction < 1.0)
        {
            // Keeps the first half of the bytes, rounded down, which leaves the header whole.
            const auto kept = (off_t) ((double) input.getSize() * c.keptFraction);
            ASSERT_EQ (truncate (input.getFullPathName().toRawUTF8(), kept), 0);
        }

        const auto output = folder.getChildFile (juce::String ("rendered-") + c.name + ".wav");
        const auto result = run ({ input.getFullPathName(), output.getFullPathName() });

        ASSERT_EQ (result.exitCode, 0) << result.output;
        const int rendered = readBack (output).audio.getNumSamples();
        // A cut file yields at most what was written; only the uncut one must yield all 44100
        // frames.
        EXPECT_LE (rendered, writtenFrames);

        if (c.keptFraction == 1.0)
        {
            EXPECT_EQ (rendered, writtenFrames);
        }

        const auto lines = juce::StringArray::fromLines (result.output.trimEnd());
        ASSERT_EQ (lines.size(), 1) << result.output;
        // The warning's "holds" count must equal the frames readBack found.
        EXPECT_TRUE (lines[0].contains ("warning") && lines[0].contains (juce::String (c.claimedFrames))
                     && lines[0].contains ("holds " + juce::String (rendered)))
            << result.output;
    }
}

TEST_F (RenderToolTest, APatchWithValuesThatAreNotNumbersRendersFiniteAudio)
{
    const auto input = writeImpulse ("impulse.wav", 2, 44100.0, 8820, 0.5f);
    const auto output = folder.getChildFile ("nan-patch.wav");

    const auto result = run ({ input.getFullPathName(), output.getFullPathName(), "--patch",
                               corpusFile ("patch-file/reproducer-patch-mix-nan.lwtp").getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto rendered = readBack (output);
    ASSERT_EQ (rendered.audio.getNumSamples(), 8820);

    for (int ch = 0; ch < rendered.audio.getNumChannels(); ++ch)
        for (int i = 0; i < rendered.audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (rendered.audio.getSample (ch, i))) << ch << ", " << i;

    // This getMagnitude overload covers every channel over the 8820 frames; the render must not be
    // silent.
    EXPECT_GT (rendered.audio.getMagnitude (0, 8820), 0.1f);
}

TEST_F (RenderToolTest, InterruptedRendersLeaveNothingBehind)
{
    // 0.1 s of input; --tail 3600 asks for an hour of audio, so the render is still busy when the
    // signal comes.
    const auto input = writeImpulse ("impulse.wav", 2, 48000.0, 4800, 0.5f);

    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (signalNumber);
        const auto before = filesInFolder();

        // An hour of tail: still rendering when the signal comes.
        ChildProcess::Options options;
        options.arguments = { renderTool.getFullPathName().toStdString(), input.getFullPathName().toStdString(),
                              folder.getChildFile ("long.wav").getFullPathName().toStdString(), "--tail", "3600", "--quiet" };
        options.environment = environmentWithout ({});
        options.logFile = home.path().getChildFile ("render.log").getFullPathName().toStdString();
        ChildProcess render (options);

        // Polls until the renderer holds an open file in `folder` that has no name and already has
        // bytes in it, so the signal lands in the middle of the write.
        ASSERT_TRUE (waitUntil ([&] { return bytesWrittenUnnamed (render.processId(), folder) > 0; }, std::chrono::seconds (30)))
            << "the render never started writing";

        render.sendSignal (signalNumber);
        const auto status = render.waitForExit (std::chrono::seconds (30));

        ASSERT_TRUE (status.has_value()) << "the renderer did not stop";
        ASSERT_TRUE (WIFEXITED (*status)) << "ended by the signal itself, without cleaning up";
        // The expected status is 128 plus the signal number: 130 for SIGINT and 143 for SIGTERM.
        EXPECT_EQ (WEXITSTATUS (*status), 128 + signalNumber);
        // No output and no temporary file: the folder is as it was before the run.
        EXPECT_EQ (filesInFolder(), before);
    }
}

// A render killed outright (SIGKILL, or the kernel out of memory) leaves
// nothing behind, not even a hidden file: the new file has no name until it
// is complete. An OUTPUT that was there stays as it was.
TEST_F (RenderToolTest, ARenderKilledOutrightLeavesNothingBehind)
{
    const auto input = writeImpulse ("impulse.wav", 2, 48000.0, 4800, 0.5f);
    const auto output = folder.getChildFile ("long.wav");
    // A previous OUTPUT must come through the kill with its contents.
    ASSERT_TRUE (output.replaceWithText ("the previous render"));
    const auto before = filesInFolder();

    // An hour of tail: still rendering when it is killed.
    ChildProcess::Options options;
    options.arguments = { renderTool.getFullPathName().toStdString(), input.getFullPathName().toStdString(),
                          output.getFullPathName().toStdString(), "--tail", "3600", "--quiet" };
    options.environment = environmentWithout ({});
    options.logFile = home.path().getChildFile ("render.log").getFullPathName().toStdString();
    ChildProcess render (options);

    // Waits until the unnamed file holds more than 1 MiB (1 << 20 bytes), so a large partial
    // render exists when the kill comes.
    ASSERT_TRUE (waitUntil ([&] { return bytesWrittenUnnamed (render.processId(), folder) > (1 << 20); }, std::chrono::seconds (30)))
        << "the render never wrote a megabyte";

    render.sendSignal (SIGKILL);
    const auto status = render.waitForExit (std::chrono::seconds (30));
    ASSERT_TRUE (status.has_value());
    // SIGKILL cannot be caught, so the renderer gets no chance to clean up; the folder stays
    // unchanged only because the new file never got a name.
    ASSERT_TRUE (WIFSIGNALED (*status));

    EXPECT_EQ (filesInFolder(), before);
    EXPECT_EQ (output.loadFileAsString(), "the previous render");
}

// A bypass span that cannot be heard in the render is warned about; the
// render goes on.
TEST_F (RenderToolTest, ABypassSpanThatChangesNothingIsWarnedAbout)
{
    // 88200 frames at 44.1 kHz is two seconds, the end of the render that the first warning names.
    const auto input = writeImpulse ("two-seconds.wav", 1, 44100.0, 88200, 0.5f);
    const auto output = folder.getChildFile ("bypassed.wav");

    // 1:1.000001 spans one microsecond, 0.0441 of a frame, so both ends fall on frame 44100. With
    // --tail 4 the render ends at 6 s and 5:10 overlaps it, so that case gives no warning.
    const struct
    {
        juce::StringArray extra;
        const char* warning;
    } cases[] = {
        { { "--bypass", "5:10" }, "--bypass 5:10 starts after the render ends at 2 s; it changes nothing" },
        { { "--bypass", "1:1.000001" }, "--bypass 1:1.000001 switches off and on again on the same frame at 44100 Hz; it changes nothing" },
        { { "--bypass", "5:10", "--tail", "4" }, nullptr },
        { { "--bypass", "1:1.5" }, nullptr },
        { { "--bypass", "1.5:9" }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.extra.joinIntoString (" "));
        auto arguments = juce::StringArray { input.getFullPathName(), output.getFullPathName() };
        arguments.addArray (c.extra);
        const auto result = run (arguments);

        ASSERT_EQ (result.exitCode, 0) << result.output;
        // Either the whole warning line with its prefix, or nothing at all.
        EXPECT_EQ (result.output.trimEnd(), c.warning == nullptr ? juce::String() : "ombrevane-render: warning: " + juce::String (c.warning));
        EXPECT_TRUE (output.existsAsFile());
    }
}

TEST_F (RenderToolTest, ArgumentsThatAreNotUtf8AreReadSafely)
{
    // Made into strings unchecked, such bytes overran the string's buffer.
    ChildProcess::Options options;
    // The bytes 0x80 and 0xff on their own are not valid UTF-8. The unknown option must be
    // reported with U+FFFD in place of the bad byte, and the run must end with status 2.
    options.arguments = { renderTool.getFullPathName().toStdString(), "in\x80put.wav", "out\xff.wav", "--block\x80", "--quiet" };
    options.environment = environmentWithout ({});
    options.logFile = home.path().getChildFile ("render.log").getFullPathName().toStdString();
    ChildProcess render (options);

    const auto status = render.waitForExit (std::chrono::seconds (30));
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFEXITED (*status));
    EXPECT_EQ (WEXITSTATUS (*status), 2);

    const auto output = juce::File (options.logFile).loadFileAsString();
    EXPECT_TRUE (output.contains ("unknown option --block" + juce::String::charToString ((juce::juce_wchar) 0xfffd))) << output;
}
