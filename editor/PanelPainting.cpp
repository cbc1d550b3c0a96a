// The panel's face: the panel with its screws and title plate, the parts'
// unchanging layers (the meters' faces, the deck's tracks and rail, the
// spring window's frame) and the tank panel. The parts draw what moves on
// top of it, and the controls are drawn by RetroLookAndFeel.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/ClippedDrawing.h"
#include "editor/PanelDrawing.h"
#include "editor/RetroDrawing.h"


namespace
{
constexpr float springFrameCorner = 7.0f;

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    ClippedDrawing::within (g, RetroDrawing::disc (centre, 16.0f), [&] { PanelDrawing::drawScrew (g, centre); });
}

// Panel screws sit 29 px in from the corners; the right-hand pair stays at
// the panel's design width.
void drawPanelScrews (juce::Graphics& g, float height)
{
    for (const auto centre : { juce::Point<float> (29.0f, 29.0f), juce::Point<float> (731.0f, 29.0f),
                               juce::Point<float> (29.0f, height - 29.0f), juce::Point<float> (731.0f, height - 29.0f) })
        drawScrew (g, centre);
}

// Tank screws sit 13 px in from the tank's corners, except the top-right
// one: the spring window's frame reaches that corner, so that screw sits
// 13 px below the window instead.
void drawTankScrews (juce::Graphics& g, juce::Rectangle<float> tank, juce::Rectangle<float> springWindow)
{
    const auto inner = tank.reduced (13.0f);
    const juce::Point<float> besideTheWindow (inner.getRight(), springWindow.getBottom() + 13.0f);

    for (const auto centre : { inner.getTopLeft(), besideTheWindow, inner.getBottomLeft(), inner.getBottomRight() })
        drawScrew (g, centre);
}

juce::Rectangle<float> titlePlateBounds (float width)
{
    return { (width - 354.0f) / 2.0f, 24.0f, 354.0f, 65.0f };
}

} // namespace

void LoopwrightAudioProcessorEditor::paintFace (juce::Graphics& g) const
{
    using ClippedDrawing::within;

    const auto width = (float) PanelSurface::designWidth;
    const auto height = (float) PanelSurface::designHeight;
    const auto tankPanelBounds = tankSection.getBounds().toFloat();
    const auto springWindowBounds = springWindow.getWindowBounds();
    const auto springFrame = springWindowBounds.expanded (4.0f);

    {
        // Everything up to the tank panel lies under the spring window's
        // opaque frame there, so that part is left out until the window.
        const juce::Graphics::ScopedSaveState underTheSpringWindow (g);
        ClippedDrawing::excludeCoveredBy (g, springFrame, springFrameCorner);

        PanelDrawing::drawPanel (g, width, height);
        drawPanelScrews (g, height);
        within (g, titlePlateBounds (width).expanded (3.0f), [&] { PanelDrawing::drawTitlePlate (g, width); });

        for (const auto* meter : { &inputMeter, &outputMeter })
            within (g, meter->getMeterBounds().expanded (5.0f), [&] { meter->paintStaticLayer (g); });

        deck.paintStaticLayer (g);

        within (g, tankPanelBounds.expanded (5.0f), [&] { PanelDrawing::drawTankPanel (g, tankPanelBounds); });
    }

    within (g, springFrame.expanded (2.0f), [&] { springWindow.paintStaticLayer (g); });

    const juce::Rectangle<float> labelPlate (tankPanelBounds.getX() + 22.0f, springWindowBounds.getCentreY() - 24.0f,
                                             112.0f, 48.0f);
    within (g, labelPlate.expanded (3.0f), [&] { PanelDrawing::drawTankLabelPlate (g, labelPlate); });
    drawTankScrews (g, tankPanelBounds, springWindowBounds);
}

