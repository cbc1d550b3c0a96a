#pragma once

#include "editor/ScreenPixelPicture.h"

#include <map>
#include <tuple>

// The deck's wheels (the two reels and the idler wheel) painted from kept
// pictures of their large round parts. What lies below a wheel's windows
// (its rim, its flange and the flange's rings) looks the same at any angle,
// so it is drawn once per radius, scale and sixteenth of a screen pixel of
// the wheel's centre, and copied from there moved by whole pixels; the
// windows, which show the angle, and the small hub are drawn at every
// paint at the wheel's exact centre. A kept rim or ring therefore lies at
// most a thirty-second of a screen pixel from where drawing it directly
// would put it. At a scale where copies would not land on whole pixels the
// wheel is drawn directly.
class KeptWheels
{
public:
    // Paints the wheel as DeckDrawing::drawTapeReel draws it, in the
    // coordinates of `g` (see ScreenPixelPicture for what they must be).
    void draw (juce::Graphics&, juce::Point<float> centre, float radius, float angle);

    // How finely a centre is placed within a screen pixel.
    static constexpr int stepsPerPixel = 16;

private:
    // What lies below the windows of a wheel whose centre lies `step`
    // sixteenths of a pixel right of and below the screen's pixel (0, 0).
    const ScreenPixelPicture& belowWindowsFor (float radius, juce::Point<int> step, float scale);

    std::map<std::tuple<float, int, int>, ScreenPixelPicture> kept;   // by radius and step
    float keptScale = 0.0f;
};
