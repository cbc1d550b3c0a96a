#include "editor/PanelSurface.h"

PanelSurface::PanelSurface()
{
    // The face fills every pixel, so nothing behind the panel is painted first.
    setOpaque (true);
    setSize (designWidth, designHeight);
}

void PanelSurface::paint (juce::Graphics& g)
{
    if (drawFace != nullptr)
        face.draw (g, getLocalBounds(), drawFace);
}

void PanelSurface::mouseDown (const juce::MouseEvent& event)
{
    if (onPress != nullptr)
        onPress (event);
}
