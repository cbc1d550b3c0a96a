// The panel as the snapshot tool draws it directly, every moving part shape
// by shape, pixel for pixel: the pictures of PanelScenes.h, each held
// against the fingerprint of the picture it must be (reference/
// panel-pictures.txt). A picture that differs is written out, with a mask of
// the pixels that differ, so it can be looked at. (The pictures the panel
// keeps of its wheels and springs are held to these: KeptPicturesTest.)

#include "tests/editor/EditorTestFixture.h"

#include "tests/editor/PanelScenes.h"
#include "tools/snapshot/PanelSnapshot.h"

#include <map>

namespace
{
using PanelScenes::referenceFolder;
using PanelScenes::scales;
using PanelScenes::scenes;

juce::String keyOf (const char* scene, float scale)
{
    return juce::String (scene) + "@" + juce::String (scale);
}

// "scene@scale fingerprint" per line; blank lines and lines starting with # are
// left out.
std::map<juce::String, juce::String> readReference()
{
    std::map<juce::String, juce::String> fingerprints;
    juce::StringArray lines;
    lines.addLines (referenceFolder.getChildFile ("panel-pictures.txt").loadFileAsString());

    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();

        if (trimmed.isEmpty() || trimmed.startsWithChar ('#'))
            continue;

        fingerprints[trimmed.upToFirstOccurrenceOf (" ", false, false)] = trimmed.fromLastOccurrenceOf (" ", false, false);
    }

    return fingerprints;
}

// The picture's size and a 64-bit FNV-1a hash of its pixels, row by row,
// each pixel as JUCE stores it.
juce::String fingerprintOf (const juce::Image& picture)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    juce::uint64 hash = 0xcbf29ce484222325ull;

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);

        for (int i = 0; i < pixels.width * pixels.pixelStride; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3ull;
    }

    return juce::String (pixels.width) + "x" + juce::String (pixels.height) + ":"
           + juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
}

// White where `a` and `b` differ, black elsewhere.
juce::Image differenceMask (const juce::Image& a, const juce::Image& b)
{
    juce::Image mask (juce::Image::RGB, a.getWidth(), a.getHeight(), true);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (b.isValid() && x < b.getWidth() && y < b.getHeight() && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                mask.setPixelAt (x, y, juce::Colours::white);

    return mask;
}

class PanelPicturesTest : public EditorTest
{
protected:
    // Pictures that differ go here, where a failed run says.
    juce::File outputFolder() const
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ombrevane-panel-pictures");
    }
};
} // namespace

// The fingerprints were taken with DejaVu Sans as the default typeface (the
// setup script installs it); another default typeface draws other letters.
TEST_F (PanelPicturesTest, EveryPictureIsTheSameToTheLastBit)
{
    const auto typeface = juce::Font (12.0f, juce::Font::bold).getTypefacePtr()->getName();

    if (typeface != "DejaVu Sans")
        GTEST_SKIP() << "the pictures were fingerprinted with DejaVu Sans, the default typeface here is " << typeface;

    const auto reference = readReference();
    outputFolder().createDirectory();

    for (const auto& scene : scenes())
    {
        for (const float scale : scales)
        {
            const auto key = keyOf (scene.name, scale);
            SCOPED_TRACE (key);

            SnapshotOptions options;
            juce::String error;
            auto args = scene.args;
            args.insert (0, "panel.png");
            args.addArray ({ "--scale", juce::String (scale), "--direct" });
            ASSERT_TRUE (SnapshotOptionParser::parse (args, options, error)) << error;

            juce::Image picture;
            ASSERT_TRUE (PanelSnapshot::render (options, picture).wasOk());
            const auto fingerprint = fingerprintOf (picture);
            const auto expected = reference.find (key);

            if (expected != reference.end() && expected->second == fingerprint)
                continue;

            const auto written = outputFolder().getChildFile (key + ".png");
            PanelSnapshot::writePng (picture, written);
            const auto previous = outputFolder().getChildFile (key + ".expected.png");

            if (previous.existsAsFile())
                PanelSnapshot::writePng (differenceMask (picture, juce::ImageFileFormat::loadFrom (previous)),
                                         outputFolder().getChildFile (key + ".differs.png"));

            ADD_FAILURE() << "the picture differs: " << key << " " << fingerprint << " (written to "
                          << written.getFullPathName() << "; put the expected picture beside it as "
                          << previous.getFileName() << " for a mask of the pixels that differ)";
        }
    }
}
