/*
 * Paints the cached face under the parts and passes presses on the bare panel to onPress. Before
 * the face is drawn, each visible part leaves out of the clip what it covers opaquely, inside a
 * saved state so those exclusions end with this paint.
 */
#include "editor/PanelSurface.h"

#include "editor/PanelPart.h"

PanelSurface::PanelSurface()
{
    // The face fills every pixel, so nothing behind the panel is painted first.
    setOpaque (true);
    setSize (designWidth, designHeight);
}

void PanelSurface::paint (juce::Graphics& g)
{
    if (drawFace == nullptr)
        return;

    const juce::Graphics::ScopedSaveState saved (g);

    for (auto* child : getChildren())
        if (const auto* part = dynamic_cast<const PanelPart*> (child); part != nullptr && part->isVisible())
            part->excludeWhatItCovers (g);

    face.draw (g, getLocalBounds(), drawFace);
}

void PanelSurface::mouseDown (const juce::MouseEvent& event)
{
    if (onPress != nullptr)
        onPress (event);
}
