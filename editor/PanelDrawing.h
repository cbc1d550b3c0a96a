#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed parts of the panel's face that the editor paints under its
// controls: the panel itself, its screws and plates, the deck's reel tracks
// and head rail, the idler's arm, the tape and the tank section's panel.
// Positions come from the editor; these only draw.
namespace PanelDrawing
{
    // Window background, the rounded panel with its hairlines and borders,
    // for a component of the given size. A size below the margins draws the
    // background alone.
    void drawPanel (juce::Graphics&, float width, float height);

    void drawScrew (juce::Graphics&, juce::Point<float> centre);

    // The "OMBREVANE" plate, centred across the component's width.
    void drawTitlePlate (juce::Graphics&, float width);

    // A reel's slotted track around its resting centre, and the track's own
    // rectangle (its shadow reaches 6 px further).
    juce::Rectangle<float> reelTrackBounds (juce::Point<float> restingCentre);
    void drawReelTrack (juce::Graphics&, juce::Point<float> restingCentre);

    // One of the head rail's two slots.
    void drawHeadRailSlot (juce::Graphics&, juce::Rectangle<float> slot);

    // The idler's tension arm from its pivot to the idler, the coil spring
    // along it and the pivot boss.
    void drawIdlerArm (juce::Graphics&, juce::Point<float> pivot, juce::Point<float> idler);

    // A tape path: its shadow dropped by `shadowDrop`, the tape, its highlight.
    void strokeTape (juce::Graphics&, const juce::Path& tape, float shadowDrop);

    // The reverb-tank section's panel, and the plate naming it.
    void drawTankPanel (juce::Graphics&, juce::Rectangle<float> panel);
    void drawTankLabelPlate (juce::Graphics&, juce::Rectangle<float> plate);
}
