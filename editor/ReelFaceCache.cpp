#include "editor/ReelFaceCache.h"

#include "editor/DeckDrawing.h"

#include <cmath>

namespace
{
constexpr size_t mostImagesHeld = 48;
constexpr float rimWidth = 4.0f;   // the dark rim beyond the flange's radius, as drawn
} // namespace

void ReelFaceCache::draw (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto onScreen = centre * scale;

    juce::Point<int> pixel ((int) std::floor (onScreen.x), (int) std::floor (onScreen.y));
    int stepX = juce::roundToInt ((onScreen.x - (float) pixel.x) * (float) stepsPerPixel);
    int stepY = juce::roundToInt ((onScreen.y - (float) pixel.y) * (float) stepsPerPixel);

    if (stepX == stepsPerPixel) { ++pixel.x; stepX = 0; }
    if (stepY == stepsPerPixel) { ++pixel.y; stepY = 0; }

    const auto& face = faceFor ({ radius, scale, stepX, stepY }, pixel);

    // The rim's soft edge over whatever lies beneath it, at the reel's own
    // position; the image covers only its inside.
    DeckDrawing::drawReelRim (g, centre, radius);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (face.image, juce::AffineTransform::translation ((float) (pixel.x - face.half),
                                                                            (float) (pixel.y - face.half))
                                            .scaled (1.0f / scale));
}

const ReelFaceCache::Face& ReelFaceCache::faceFor (const Key& key, juce::Point<int> centrePixel)
{
    for (const auto& face : faces)
        if (face.key == key)
            return face;

    if (faces.size() >= mostImagesHeld)
        faces.clear();

    const float rimRadius = (key.radius + rimWidth) * key.scale;   // screen pixels
    const int half = (int) std::ceil (rimRadius) + 1;
    const int size = 2 * half + 1;
    juce::Image image (juce::Image::ARGB, size, size, true);

    // The centre in the image's pixels, and where that is on the panel for a
    // reel whose centre lies in `centrePixel`.
    const juce::Point<float> centreInImage ((float) half + (float) key.stepX / (float) stepsPerPixel,
                                            (float) half + (float) key.stepY / (float) stepsPerPixel);
    const auto origin = centrePixel - juce::Point<int> (half, half);
    const auto centre = (origin.toFloat() + centreInImage) / key.scale;

    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (key.scale).translated ((float) -origin.x, (float) -origin.y));
        DeckDrawing::drawReelFace (g, centre, key.radius);
    }

    // Only the pixels the rim covers completely, a pixel clear of its edge
    // (so a reel a sixteenth of a pixel away from this one still covers them
    // completely too).
    const float keptRadius = rimRadius - 1.0f;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (centreInImage) > keptRadius)
                pixels.setPixelColour (x, y, juce::Colours::transparentBlack);

    faces.push_back ({ key, image, half });
    return faces.back();
}
