#pragma once

#include "editor/DeckGeometry.h"
#include "editor/DeckPicture.h"

#include <functional>

// Drawing the tape deck, as plain functions of where its parts are
// (DeckGeometry.h): nothing here keeps any state.
namespace DeckDrawing
{
    // The two reel tracks at the reels' resting places and the head rail's
    // two slots: the deck's parts that never move.
    void paintTracksAndRail (juce::Graphics&, juce::Rectangle<float> deck);

    using ReelAngles = DeckPicture::ReelAngles;

    // The heads, the idler on its sprung arm, the two tape paths, the idler
    // wheel and the reels, in that order, each only where the region being
    // repainted reaches it.
    // `drawWheel` draws each wheel (drawTapeReel, or the same picture from
    // kept parts).
    using WheelPainter = std::function<void (juce::Graphics&, juce::Point<float> centre, float radius, float angle)>;
    void paintMovingParts (juce::Graphics&, const DeckPicture&, const WheelPainter& drawWheel);

    // One tape head; the record head has a copper lamp, the playback head a
    // teal one.
    void drawTapeHead (juce::Graphics&, juce::Rectangle<float> bounds, bool isPlaybackHead);

    // One tape reel turned by `angle` (radians): a dark rim 4 px outside
    // `radius`, the flange, three windows and the hub. The idler wheel is a
    // reel of radius 18, and the application's icon is drawn with it too.
    void drawTapeReel (juce::Graphics&, juce::Point<float> centre, float radius, float angle);

    // A wheel in its three layers, in drawing order: what lies below the
    // windows (the rim, the flange and its rings), the windows, and the hub.
    // Only the windows show the angle.
    void drawWheelBelowWindows (juce::Graphics&, juce::Point<float> centre, float radius);
    void drawWheelWindows (juce::Graphics&, juce::Point<float> centre, float radius, float angle);
    void drawWheelHub (juce::Graphics&, juce::Point<float> centre, float radius);
}
