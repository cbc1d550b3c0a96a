// The backlit Excite slot and the three-position LFO Assign selector.

#include "editor/RetroDrawing.h"

#include "editor/RetroControlGeometry.h"

namespace RetroDrawing
{
namespace
{
void drawSlot (juce::Graphics& g, juce::Rectangle<float> slot, float value)
{
    g.setColour (juce::Colour (0xff05090c));
    // The dark bezel reaches 4 px beyond each side of the 14 px slot (22 wide) and 3 px above and
    // below it.
    g.fillRoundedRectangle (slot.getX() - 4.0f, slot.getY() - 3.0f, 22.0f, slot.getHeight() + 6.0f, 8.0f);

    // The backlight warms up and brightens as the control rises.
    const auto backlight = juce::Colour::fromHSV (0.13137256f, 0.33333334f, juce::jmin (1.0f, 0.55f + 0.45f * value),
                                                  1.0f);
    // The backlight's brightness is 0.55 at value 0 and 1.0 at value 1 (jmin holds anything higher
    // at 1). It fades to a dark brown at the slot's bottom.
    g.setGradientFill (juce::ColourGradient (backlight, slot.getX(), slot.getY(),
                                             juce::Colour (0xff24150b), slot.getX(), slot.getBottom(), false));
    g.fillRoundedRectangle (slot, 7.0f);

    g.setColour (juce::Colour (0xff8f9695));
    g.drawRoundedRectangle (slot, 7.0f, 1.0f);
}

void drawSlotThumb (juce::Graphics& g, juce::Point<float> centre, float value)
{
    // Both halos' alphas scale with value, so at 0 they vanish. The outer halo is wider and
    // fainter than the inner.
    fillHalo (g, centre, 48.0f, 34.0f, juce::Colour (0xffffcf62).withAlpha (0.12f * value));
    fillHalo (g, centre, 38.0f, 26.0f, juce::Colour (0xffffdf78).withAlpha (0.32f * value));

    // The 28 px body is wider than the 14 px slot, so the thumb overhangs both edges.
    const auto body = juce::Rectangle<float> (28.0f, 18.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe3e3d9), body.getTopLeft(),
                                             juce::Colour (0xff4f5b5d), body.getBottomRight(), false));
    g.fillEllipse (body);

    g.setColour (juce::Colour (0xff101719));
    g.fillEllipse (juce::Rectangle<float> (20.0f, 10.0f).withCentre (centre));
    // The lens never goes fully dark (alpha 0.12 at value 0). The white glint grows with the
    // square of value: 0.145 at value 0.5.
    g.setColour (juce::Colour (0xffffe28a).withAlpha (0.12f + 0.88f * value));
    g.fillEllipse (juce::Rectangle<float> (12.0f, 8.0f).withCentre (centre));
    g.setColour (juce::Colours::white.withAlpha (0.58f * value * value));
    g.fillEllipse (juce::Rectangle<float> (6.0f, 4.0f).withCentre (centre));
}
} // namespace

void drawExciteSlot (juce::Graphics& g, juce::Rectangle<int> area, float thumbY, float value)
{
    const auto slot = RetroControlGeometry::exciteSlot (area);
    drawSlot (g, slot, value);
    // The thumb's x is always the slot's centre; only its height comes from the caller.
    drawSlotThumb (g, { slot.getCentreX(), thumbY }, value);
}

void drawSelector (juce::Graphics& g, juce::Rectangle<int> area, int position)
{
    const auto selector = RetroControlGeometry::selector (area, position);

    g.setColour (juce::Colour (0xff05090c));
    g.fillRoundedRectangle (selector.track.expanded (2.0f), 6.0f);
    g.setColour (juce::Colour (0xff69777d));
    g.drawRoundedRectangle (selector.track, 5.0f, 1.0f);

    // The grip is drawn at full alpha.
    drawLever (g, selector.leverCentre, 1.0f);

    // The order matches positions 0, 1 and 2 and the legend boxes left to right.
    static const char* const legends[] = { "LEFT", "BOTH", "RIGHT" };
    g.setColour (juce::Colour (0xffc3c9ca));
    g.setFont (juce::Font (8.0f, juce::Font::bold));

    for (size_t i = 0; i < selector.legends.size(); ++i)
        g.drawText (legends[i], selector.legends[i], juce::Justification::centred, false);
}
} // namespace RetroDrawing
