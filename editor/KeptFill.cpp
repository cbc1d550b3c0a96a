#include "editor/KeptFill.h"

void KeptFill::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 inputs,
                     const std::function<void (juce::Graphics&)>& fill)
{
    const auto screenScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! ScreenPixelPicture::landsOnWholePixels (screenScale))
    {
        fill (g);
        return;
    }

    if (filled.image.isNull() || screenScale != filled.scale || inputs != filledInputs || area != filledArea)
    {
        filled = ScreenPixelPicture (area, screenScale, juce::Image::ARGB);
        filledInputs = inputs;
        filledArea = area;

        juce::Graphics image (filled.image);
        image.addTransform (filled.fromCaller());
        fill (image);
    }

    filled.copyOnto (g);
}
