// Metal-framed text buttons of the patch bar.

#include "editor/RetroDrawing.h"

namespace RetroDrawing
{
// The button is built in three layers: a diagonal gradient frame over the whole area, a face inset
// by 2 px whose colour depends on state, then a 1 px outline on the outer edge.
void drawTextButtonBackground (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, bool down)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd7dcda), area.getTopLeft(),
                                             juce::Colour (0xff526168), area.getBottomRight(), false));
    g.fillRoundedRectangle (area, 3.0f);

    // Down takes precedence over highlighted when choosing the face colour.
    const auto face = down ? juce::Colour (0xff0b141a)
                           : highlighted ? juce::Colour (0xff29424f) : juce::Colour (0xff172832);
    g.setColour (face);
    g.fillRoundedRectangle (area.reduced (2.0f), 2.0f);

    g.setColour (juce::Colour (0xff071016));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

void drawTextButtonText (juce::Graphics& g, juce::Rectangle<int> localBounds, const juce::String& text,
                         float fontHeight, bool down)
{
    g.setColour (juce::Colour (0xffd6d7cd));
    g.setFont (juce::Font (fontHeight, juce::Font::bold));
    // withPosition (0, …) puts the bounds at the button's own origin, shifted down 1 px while
    // pressed. The final true lets text that doesn't fit end in an ellipsis.
    g.drawText (text, localBounds.withPosition (0, down ? 1 : 0), juce::Justification::centred, true);
}
} // namespace RetroDrawing
