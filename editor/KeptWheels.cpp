/*
 * Draws a wheel from a cached picture of its angle-independent lower layers, then paints the
 * windows and hub fresh on top. draw splits the centre, in physical pixels, into whole pixels and
 * a sixteenth step. belowWindowsFor finds or paints the picture for that radius and step, and draw
 * copies it offset by the whole pixels.
 */
#include "editor/KeptWheels.h"

#include "editor/DeckDrawing.h"
#include "editor/RetroDrawing.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float rimReach = 6.0f;   // beyond the radius: the dark rim (4 px) and its smoothing

// A position in whole steps, split into the whole pixel and the steps
// within it.
std::pair<int, int> wholeAndSteps (float position)
{
    // Example: 10.53 px gives 168 steps, whole 10 and step 8. -0.2 px gives -3 steps, whole -1 and
    // step 13, so the step always lies in 0 to 15.
    const auto steps = juce::roundToInt (position * (float) KeptWheels::stepsPerPixel);
    const auto whole = (int) std::floor ((double) steps / KeptWheels::stepsPerPixel);
    return { whole, steps - whole * KeptWheels::stepsPerPixel };
}
} // namespace

void KeptWheels::draw (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! ScreenPixelPicture::landsOnWholePixels (scale))
    {
        DeckDrawing::drawTapeReel (g, centre, radius, angle);
        return;
    }

    if (scale != keptScale)
    {
        kept.clear();
        keptScale = scale;
    }

    const auto [wholeX, stepX] = wholeAndSteps (centre.x * scale);
    const auto [wholeY, stepY] = wholeAndSteps (centre.y * scale);
    const auto& belowWindows = belowWindowsFor (radius, { stepX, stepY }, scale);
    belowWindows.copyOnto (g, belowWindows.image, { wholeX, wholeY });
    DeckDrawing::drawWheelWindows (g, centre, radius, angle);
    DeckDrawing::drawWheelHub (g, centre, radius);
}

const ScreenPixelPicture& KeptWheels::belowWindowsFor (float radius, juce::Point<int> step, float scale)
{
    const auto key = std::make_tuple (radius, step.x, step.y);

    if (const auto found = kept.find (key); found != kept.end())
        return found->second;

    // The step in caller units: step 8 at scale 2 is 0.25, which is half a physical pixel.
    const auto centre = step.toFloat() / ((float) stepsPerPixel * scale);
    ScreenPixelPicture picture (RetroDrawing::disc (centre, 2.0f * (radius + rimReach)), scale, juce::Image::ARGB);

    {
        juce::Graphics g (picture.image);
        g.addTransform (picture.fromCaller());
        DeckDrawing::drawWheelBelowWindows (g, centre, radius);
    }

    // std::map keeps references valid across later insertions, so the returned reference holds
    // until the cache is cleared.
    return kept.emplace (key, std::move (picture)).first->second;
}
