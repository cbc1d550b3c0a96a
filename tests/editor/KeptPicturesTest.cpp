// The panel as it is shown, its wheels and springs painted from kept
// pictures, against the same panel drawn directly, shape by shape, in every
// scene of PanelScenes.h at scales 1, 1.5 and 2: no eye can tell them apart.
// No channel of any pixel differs by more than 24 levels, the mean
// difference over the panel is at most a quarter of a level, at least 97 %
// of the pixels are the same, and every pixel outside the deck's moving
// parts and the spring window's inside (the face, every text, the needles,
// the lamps and every control) is the same to the bit.

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/PanelScenes.h"

#include "tools/snapshot/PanelSnapshot.h"

namespace
{
// Where the kept pictures are painted, in panel coordinates: the deck's
// drawn band and the spring window's inside.
const juce::Rectangle<float> keptPictureAreas[] = {
    { 40.0f, 86.0f, 680.0f, 174.0f },
    { 174.0f, 580.0f, 534.0f, 48.0f },
};

struct Comparison
{
    int largest = 0;               // levels, on any channel of any pixel
    juce::Point<int> largestAt;    // where, in the picture's pixels
    double meanLevels = 0.0;       // over every channel of every pixel
    double samePixels = 1.0;       // share of the pixels that are the same
    int differentOutside = 0;      // pixels that differ outside the kept pictures' areas
};

Comparison compare (const juce::Image& shown, const juce::Image& direct, float scale)
{
    juce::RectangleList<int> kept;

    for (const auto& area : keptPictureAreas)
        kept.add ((area * scale).getSmallestIntegerContainer().expanded (1));

    Comparison result;
    juce::int64 levels = 0;
    juce::int64 different = 0;
    const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (direct, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto p = a.getPixelColour (x, y);
            const auto q = b.getPixelColour (x, y);
            const int channels[] = { std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                     std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) };
            int most = 0;

            for (const int c : channels)
            {
                levels += c;
                most = std::max (most, c);
            }

            if (most == 0)
                continue;

            ++different;

            if (most > result.largest)
            {
                result.largest = most;
                result.largestAt = { x, y };
            }

            if (! kept.containsPoint ({ x, y }))
                ++result.differentOutside;
        }

    const auto pixels = (double) a.width * (double) a.height;
    result.meanLevels = (double) levels / (pixels * 4.0);
    result.samePixels = 1.0 - (double) different / pixels;
    return result;
}

juce::Image render (juce::StringArray args, float scale, bool direct)
{
    args.insert (0, "panel.png");
    args.addArray ({ "--scale", juce::String (scale) });

    if (direct)
        args.add ("--direct");

    SnapshotOptions options;
    juce::String error;
    juce::Image picture;
    EXPECT_TRUE (SnapshotOptionParser::parse (args, options, error)) << error;
    EXPECT_TRUE (PanelSnapshot::render (options, picture).wasOk());
    return picture;
}

using KeptPicturesTest = EditorTest;
} // namespace

TEST_F (KeptPicturesTest, ThePanelShownIsThePanelDrawnDirectlyToTheEye)
{
    for (const auto& scene : PanelScenes::scenes())
    {
        for (const float scale : PanelScenes::scales)
        {
            SCOPED_TRACE (juce::String (scene.name) + " at " + juce::String (scale));

            const auto shown = render (scene.args, scale, false);
            const auto direct = render (scene.args, scale, true);
            ASSERT_EQ (shown.getBounds(), direct.getBounds());

            const auto difference = compare (shown, direct, scale);
            EXPECT_LE (difference.largest, 24) << "at " << difference.largestAt.toString();
            EXPECT_LE (difference.meanLevels, 0.25);
            EXPECT_GE (difference.samePixels, 0.97);
            EXPECT_EQ (difference.differentOutside, 0);
        }
    }
}
