// The soft glow round a lit lamp or the Excite thumb.

#include "editor/RetroDrawing.h"

namespace RetroDrawing
{
void fillHalo (juce::Graphics& g, juce::Point<float> centre, float width, float height, juce::Colour colour)
{
    const float radiusX = 0.5f * width;
    const float radiusY = 0.5f * height;

    if (radiusX <= 0.0f || radiusY <= 0.0f)
        return;

    // Full colour over its inner half, then fading to nothing at its rim.
    juce::ColourGradient glow (colour, centre, colour.withAlpha (0.0f), centre.translated (radiusX, 0.0f), true);
    glow.addColour (0.5, colour);

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f, radiusY / radiusX, centre.x, centre.y));
    g.setGradientFill (glow);
    g.fillEllipse (disc (centre, 2.0f * radiusX));
}
} // namespace RetroDrawing
