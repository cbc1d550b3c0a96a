#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The face of a tape reel (its flange with the three rings), which never
// turns, drawn once into an image of the screen's own pixels and copied from
// there: the deck draws its two reels on every tick, and only their windows,
// drawn over the face, turn.
//
// An image is drawn for each radius, screen scale and position within a
// screen pixel, the last to the nearest sixteenth of a pixel: the reels
// drift by fractions of a pixel with the reel LFO, and an image for every
// position they pass would be drawn anew on nearly every tick. The image
// holds only the pixels the reel's opaque dark rim covers completely; the
// rim itself, whose soft edge blends with whatever lies beneath it, is drawn
// directly at the reel's own position.
//
// Painting must have the panel's origin on a whole screen pixel (it does:
// the panel is the window's content at any panel size).
class ReelFaceCache
{
public:
    // Draws the reel's face (DeckDrawing::drawReelFace) centred on `centre`
    // (panel coordinates) onto `g`.
    void draw (juce::Graphics& g, juce::Point<float> centre, float radius);

    // Positions within a screen pixel, per axis.
    static constexpr int stepsPerPixel = 16;

    // How many images are held: one per radius, scale and position within a
    // pixel drawn at so far (a bounded number; all are let go past it).
    size_t imagesHeld() const noexcept { return faces.size(); }

private:
    struct Key
    {
        float radius, scale;
        int stepX, stepY;   // the centre's position within its pixel, in steps

        bool operator== (const Key& o) const noexcept
        {
            return radius == o.radius && scale == o.scale && stepX == o.stepX && stepY == o.stepY;
        }
    };

    struct Face
    {
        Key key;
        juce::Image image;
        int half;   // the image is 2 * half + 1 pixels square, the centre's pixel in its middle
    };

    const Face& faceFor (const Key&, juce::Point<int> centrePixel);

    std::vector<Face> faces;
};
