// ombrevane-snapshot: its command line, the off-screen picture of the panel
// and the PNG it writes, also run as the built program.

#include "tests/editor/EditorTestFixture.h"

#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"
#include "tests/support/ProgramRun.h"
#include "tools/snapshot/PanelSnapshot.h"

#include <cmath>
#include <sys/stat.h>

namespace
{
// Parses arguments that must be accepted. A failed parse records a test failure with the parser's
// own message but still returns the options, so the calling test goes on and reports its own
// checks.
SnapshotOptions parseOk (const juce::StringArray& args)
{
    SnapshotOptions options;
    juce::String error;
    EXPECT_TRUE (SnapshotOptionParser::parse (args, options, error)) << error;
    return options;
}

// One rejected command line and a fragment its error must contain. Matching a fragment lets the
// rest of the message's wording change freely.
struct BadArguments
{
    juce::StringArray args;
    const char* errorMentions;
};

// Path of the built program, joined at static initialisation from the build-directory define. The
// program tests depend on it being built first.
const juce::File snapshotProgram { juce::String (OMBREVANE_BINARY_DIR) + "/tools/snapshot/ombrevane-snapshot" };

ProgramRun runSnapshotProgram (const juce::StringArray& args)
{
    return ProgramRun::of (snapshotProgram, args);
}

// Average red minus average green over a small square: a lit red lamp is far
// redder than an unlit one.
int redness (const juce::Image& image, juce::Point<int> centre)
{
    // Sums red minus green over the 5×5 square centred on `centre`. The centre must sit at least 2
    // px inside the picture. The result is negative where green dominates.
    int sum = 0;

    for (int y = centre.y - 2; y <= centre.y + 2; ++y)
        for (int x = centre.x - 2; x <= centre.x + 2; ++x)
            sum += (int) image.getPixelAt (x, y).getRed() - (int) image.getPixelAt (x, y).getGreen();

    // Mean per pixel: 25 pixels each with red 200 and green 50 give 3750 / 25 = 150. Integer
    // division truncates toward zero.
    return sum / 25;
}

class SnapshotToolTest : public EditorTest
{
protected:
    // Each test gets a fresh fixture, so each test writes its own file that no other test reads.
    juce::TemporaryFile output { ".png" };
};
} // namespace

TEST_F (SnapshotToolTest, ParsesEveryOption)
{
    // With only an output path, every other field keeps its default.
    const auto defaults = parseOk ({ "panel.png" });
    EXPECT_EQ (defaults.outputPath, "panel.png");
    EXPECT_EQ (defaults.ticks, 0);
    EXPECT_EQ (defaults.scale, 1.0f);
    EXPECT_EQ (defaults.inputLevel, 0.0f);
    EXPECT_EQ (defaults.outputLevel, 0.0f);

    // Options come before and after the path, in both "--opt value" and "--opt=value" forms. The
    // upper-case ".PNG" is accepted, and repeated `--set` entries are kept in order. In
    // "--set=hold=1" only the first '=' ends the option name.
    const auto full = parseOk ({ "--levels", "0.5,0.8", "out/Panel.PNG", "--ticks", "12", "--scale=2", "--set",
                                 "mix=0.3", "--patch", "06 - Infinite Orchard", "--state", "saved.state",
                                 "--set=hold=1" });
    EXPECT_EQ (full.outputPath, "out/Panel.PNG");
    EXPECT_EQ (full.inputLevel, 0.5f);
    EXPECT_EQ (full.outputLevel, 0.8f);
    EXPECT_EQ (full.ticks, 12);
    EXPECT_EQ (full.scale, 2.0f);
    EXPECT_EQ (full.shared.patch, "06 - Infinite Orchard");
    EXPECT_EQ (full.shared.stateFile, "saved.state");
    // ASSERT stops the test here, so the indexing below never runs on a shorter list.
    ASSERT_EQ (full.shared.settings.size(), 2u);
    EXPECT_EQ (full.shared.settings[0].id, "mix");
    EXPECT_EQ (full.shared.settings[1].id, "hold");

    // `--help` is accepted without an output path.
    EXPECT_TRUE (parseOk ({ "--help" }).showHelp);

    EXPECT_FALSE (defaults.holdIdler);
    EXPECT_EQ (defaults.pluckSpan, 0);
    EXPECT_TRUE (parseOk ({ "a.png", "--hold-idler" }).holdIdler);

    // SPAN is a whole number and PULL a float, which may be negative.
    const auto plucked = parseOk ({ "a.png", "--pluck", "3,-0.5" });
    EXPECT_EQ (plucked.pluckSpan, 3);
    EXPECT_EQ (plucked.pluckPull, -0.5f);
}

TEST_F (SnapshotToolTest, RejectsBadArgumentsWithAReason)
{
    // Each entry shows a limit the parser enforces. Ticks must be whole numbers from 0 and below
    // 100001. Scale must be above 0, below 9 and not NaN. Span 6 and pull 1.5 are out of range,
    // levels need exactly two values that are not negative, and `--hold-idler` excludes `--pluck`.
    const BadArguments cases[] = {
        { {}, "no output file" },
        { { "panel.jpg" }, ".png" },
        { { "a.png", "b.png" }, "only one" },
        { { "a.png", "--levels" }, "--levels needs a value" },
        { { "a.png", "--levels", "0.5" }, "IN,OUT" },
        { { "a.png", "--levels", "-1,0.5" }, "IN,OUT" },
        { { "a.png", "--levels", "0.5,loud" }, "IN,OUT" },
        { { "a.png", "--levels", "0.5,0.5,0.5" }, "IN,OUT" },
        { { "a.png", "--ticks", "1.5" }, "--ticks" },
        { { "a.png", "--ticks", "-3" }, "--ticks" },
        { { "a.png", "--ticks", "100001" }, "--ticks" },
        { { "a.png", "--scale", "0" }, "--scale" },
        { { "a.png", "--scale", "9" }, "--scale" },
        { { "a.png", "--scale", "nan" }, "--scale" },
        { { "a.png", "--zoom", "2" }, "unknown option" },
        { { "a.png", "--set", "mix" }, "ID=VALUE" },
        { { "a.png", "--pluck", "6,0.5" }, "SPAN,PULL" },
        { { "a.png", "--pluck", "2.5,0.5" }, "SPAN,PULL" },
        { { "a.png", "--pluck", "2,1.5" }, "SPAN,PULL" },
        { { "a.png", "--pluck", "2,nan" }, "SPAN,PULL" },
        { { "a.png", "--pluck", "2" }, "SPAN,PULL" },
        { { "a.png", "--hold-idler", "--pluck", "2,1" }, "cannot be combined" },
    };

    for (const auto& c : cases)
    {
        SnapshotOptions options;
        juce::String error;
        // The joined arguments name the failing case in the test output.
        EXPECT_FALSE (SnapshotOptionParser::parse (c.args, options, error)) << c.args.joinIntoString (" ");
        EXPECT_TRUE (error.contains (c.errorMentions)) << c.args.joinIntoString (" ") << " -> " << error;
    }
}

TEST_F (SnapshotToolTest, RendersThePanelAtTheChosenScaleWithTheChosenSettings)
{
    // Scale multiplies both sides: the 760 px default width becomes 1520, and the 1564 px height
    // is 782 at scale 1. Ticks and levels leave the size alone.
    auto options = parseOk ({ "a.png", "--scale", "2", "--ticks", "3", "--levels", "0.4,0.9" });
    juce::Image picture;
    ASSERT_TRUE (PanelSnapshot::render (options, picture).wasOk());
    EXPECT_EQ (picture.getWidth(), 1520);
    EXPECT_EQ (picture.getHeight(), 1564);

    // The window background fills the corners.
    EXPECT_EQ (picture.getPixelAt (2, 2), juce::Colour (0xff080d12));

    // The HOLD LOOP lamp sits at (646, 517) and lights when the set turns hold on.
    const auto holdLamp = juce::Point<int> (646, 517);
    // Reuses `picture`: each render replaces its contents. Scale 1 here matches the lamp
    // coordinates above.
    options = parseOk ({ "a.png" });
    ASSERT_TRUE (PanelSnapshot::render (options, picture).wasOk());
    EXPECT_EQ (picture.getWidth(), 760);
    const int unlit = redness (picture, holdLamp);

    options = parseOk ({ "a.png", "--set", "hold=1" });
    ASSERT_TRUE (PanelSnapshot::render (options, picture).wasOk());
    // The margin of 60 keeps small tints and antialiasing from passing for a lit lamp.
    EXPECT_GT (redness (picture, holdLamp), unlit + 60);
}

TEST_F (SnapshotToolTest, DrawsTheDeckOfAStateFileAndTheChosenLevels)
{
    // A saved state with the left reel moved 60 px left and a short delay at
    // the start of its range (heads 22 px apart).
    processor.setPanelProperty (StateKeys::leftReelOffset, -60.0);
    setParameter (ParameterIds::delayMode, 0.0f);
    setParameter (ParameterIds::delay, 0.01f);
    // The processor's state after the changes above is serialised and written to a file in the
    // test's home folder. This is the file `--state` loads.
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto stateFile = home.path().getChildFile ("moved.state");
    ASSERT_TRUE (stateFile.replaceWithData (blob.getData(), blob.getSize()));

    juce::Image picture;
    // At scale 3 the `pixel` lambda below multiplies panel coordinates by 3.
    const auto options = parseOk ({ "a.png", "--state", stateFile.getFullPathName(), "--levels", "0,1", "--scale", "3" });
    ASSERT_TRUE (PanelSnapshot::render (options, picture).wasOk());

    // The cast truncates: y 224.8 × 3 = 674.4 reads row 674.
    const auto pixel = [&picture] (float x, float y) { return picture.getPixelAt ((int) (x * 3.0f), (int) (y * 3.0f)); };
    const juce::Colour hubPin (0xff263c4a);
    const juce::Colour needle (0xff8d241c);

    EXPECT_EQ (pixel (176.0f, 157.0f), hubPin);           // moved left reel
    EXPECT_EQ (pixel (524.0f, 157.0f), hubPin);           // right reel at home
    EXPECT_EQ (pixel (369.0f, 224.8f), juce::Colour (0xffae693f));   // record head lamp
    EXPECT_EQ (pixel (391.0f, 224.8f), juce::Colour (0xff5ea699));   // playback head lamp

    // IN at rest, OUT at full scale.
    EXPECT_EQ (pixel (145.0f + 12.0f * std::cos (-2.35f), 75.0f + 12.0f * std::sin (-2.35f)), needle);
    // Probes 12 px out from each needle pivot at the needle's angle in radians. For OUT,
    // cos(-0.79) ≈ 0.70, so x ≈ 615 + 8.5 = 623.5, which is pixel 1870 at scale 3.
    EXPECT_EQ (pixel (615.0f + 12.0f * std::cos (-0.79f), 75.0f + 12.0f * std::sin (-0.79f)), needle);
}

// Where two pictures differ, as one rectangle; empty when they are the same.
juce::Rectangle<int> areaThatDiffers (const juce::Image& a, const juce::Image& b)
{
    // Grows a bounding box over every differing pixel. `b` must be at least as large as `a`, since
    // only `a`'s size is scanned.
    juce::Rectangle<int> area;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    // Pixels differing at (3,4) and (10,6) give x 3, y 4, width 8, height 3.
    return area;
}

// The idler held or a span plucked through the ticks changes the deck and
// nothing else: the rest of the panel animates the same either way.
TEST_F (SnapshotToolTest, PicturesTheTapeBrakeAndAPluckedSpanOnTheDeckAlone)
{
    juce::Image still, braked, plucked;
    // All three pictures advance 60 ticks, so the only difference between them is the deck option.
    ASSERT_TRUE (PanelSnapshot::render (parseOk ({ "a.png", "--ticks", "60" }), still).wasOk());
    ASSERT_TRUE (PanelSnapshot::render (parseOk ({ "a.png", "--ticks", "60", "--hold-idler" }), braked).wasOk());
    ASSERT_TRUE (PanelSnapshot::render (parseOk ({ "a.png", "--ticks", "60", "--pluck", "4,1" }), plucked).wasOk());

    // At scale 1 this band runs from x 40 to 720 and from y 86 to 260.
    const juce::Rectangle<int> deckBand (40, 86, 680, 174);
    const auto brakeArea = areaThatDiffers (still, braked);
    EXPECT_FALSE (brakeArea.isEmpty());
    EXPECT_TRUE (deckBand.contains (brakeArea)) << brakeArea.toString();

    // Only the tape between the heads moves: its middle bows 12 px down (the
    // curve's control point goes down 24 px).
    const auto pluckArea = areaThatDiffers (still, plucked);
    EXPECT_FALSE (pluckArea.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (260, 200, 240, 60).contains (pluckArea)) << pluckArea.toString();
    // `getBottom` is y + height, so the bowed tape must reach below row 225.
    EXPECT_GT (pluckArea.getBottom(), 226);
}

TEST_F (SnapshotToolTest, ReportsASpanThatCannotBeGrabbed)
{
    // At the shortest delay the heads sit 22 px apart and cover the tape
    // between them.
    juce::Image picture;
    // The tape span is valid on the command line; the error only appears once the settings place
    // the heads over it.
    const auto result = PanelSnapshot::render (
        parseOk ({ "a.png", "--set", "delayMode=0", "--set", "delay=0.01", "--pluck", "4,1" }), picture);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("tape span 4")) << result.getErrorMessage();
}

TEST_F (SnapshotToolTest, ReportsAStateThatCannotBeApplied)
{
    juce::Image picture;
    const auto result = PanelSnapshot::render (parseOk ({ "a.png", "--set", "noSuchParameter=1" }), picture);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("noSuchParameter"));
    // A failed render leaves the default-constructed picture invalid rather than half drawn.
    EXPECT_FALSE (picture.isValid());
}

TEST_F (SnapshotToolTest, WritesAReadablePngAndRefusesAMissingFolder)
{
    // A transparent 30×20 image with one opaque pixel. Reading back its exact colour shows the PNG
    // round trip loses nothing.
    juce::Image picture (juce::Image::ARGB, 30, 20, true);
    picture.setPixelAt (3, 4, juce::Colour (0xff123456));

    ASSERT_TRUE (PanelSnapshot::writePng (picture, output.getFile()).wasOk());
    const auto readBack = juce::ImageFileFormat::loadFrom (output.getFile());
    ASSERT_TRUE (readBack.isValid());
    EXPECT_EQ (readBack.getWidth(), 30);
    EXPECT_EQ (readBack.getPixelAt (3, 4), juce::Colour (0xff123456));

    // The folder "missing" is never created. The check below shows a failed write leaves no file
    // behind.
    const auto nowhere = home.path().getChildFile ("missing").getChildFile ("panel.png");
    const auto result = PanelSnapshot::writePng (picture, nowhere);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("does not exist"));
    EXPECT_FALSE (nowhere.exists());
}

TEST_F (SnapshotToolTest, ProgramWritesThePictureWithoutADisplay)
{
    // ASSERT gives one clear message when the program was not built, instead of a failure for each
    // run.
    ASSERT_TRUE (snapshotProgram.existsAsFile()) << snapshotProgram.getFullPathName();

    // The program renders off-screen and must succeed without any display.
    const auto run = runSnapshotProgram ({ output.getFile().getFullPathName(), "--scale", "2" });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    const auto picture = juce::ImageFileFormat::loadFrom (output.getFile());
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 1520);
    EXPECT_EQ (picture.getHeight(), 1564);
}

TEST_F (SnapshotToolTest, ProgramFailsClearlyOnBadArguments)
{
    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* says;
    };

    const auto missingFolder = home.path().getChildFile ("missing/panel.png").getFullPathName();
    const auto fifo = home.path().getChildFile ("fifo.png");
    // Opening a FIFO for writing waits for a reader, so the program must recognise the FIFO as a
    // target and refuse it.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Exit code 2 marks argument and setting errors, including a value out of range or an unknown
    // parameter ID. Exit code 1 marks failures found later: a missing patch or an unwritable
    // target.
    const Case cases[] = {
        { { "--ticks", "x", "a.png" }, 2, "--ticks" },
        { { "a.png", "--set", "mix=3" }, 2, "out of range" },
        { { "a.png", "--set", "noSuchParameter=1" }, 2, "unknown parameter ID" },
        { { "a.png", "--scale", "0x2" }, 2, "--scale" },
        { { "a.png", "--patch", "No Such Patch" }, 1, "patch not found" },
        { { missingFolder }, 1, "does not exist" },
        { { fifo.getFullPathName() }, 1, "is not a regular file but a FIFO" },
    };

    for (const auto& c : cases)
    {
        const auto run = runSnapshotProgram (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        // Every error is prefixed with the program's name.
        EXPECT_TRUE (run.output.contains ("ombrevane-snapshot: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.says)) << run.output;
    }

    const auto help = runSnapshotProgram ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    // `--help` exits with 0 and prints usage that includes the `--levels` form.
    EXPECT_TRUE (help.output.contains ("--levels IN,OUT"));
}
