#pragma once

#include "editor/DeckDrag.h"
#include "editor/DeckGeometry.h"
#include "editor/DeckMotion.h"
#include "editor/DeckPicture.h"
#include "editor/KeptWheels.h"
#include "editor/PanelPart.h"
#include "plugin/LoopwrightAudioProcessor.h"

#include <utility>

// The drawn tape deck between the meters and the knobs, and a control
// surface: holding the idler brakes the tape, dragging a head sets the
// delay, dragging a reel reshapes the tape's parameters, pulling a span of
// tape bends the pitch. What a press takes hold of, and which help text the
// mouse finds, are decided by one hit test on the deck as drawn
// (DeckHitTest.h); the deck takes the mouse only where it hits a part.
//
// The reel tracks and the head rail go into the panel's cached face; the
// heads, the idler, the tape and the reels are drawn from the state of the
// moment, the wheels' round parts copied from kept pictures (KeptWheels.h)
// unless the deck draws directly. The tick, a drag and a patch load repaint
// only the areas of the parts that moved or turned.
class Deck : public PanelPart,
             public juce::TooltipClient
{
public:
    // `deckBounds`: the deck's rectangle on the panel; the deck draws 100 px
    // beside it (the reels' travel) and 8 px above and below.
    Deck (LoopwrightAudioProcessor&, juce::Rectangle<float> deckBounds);
    ~Deck() override;

    void paintStaticLayer (juce::Graphics&) const override;
    void paint (juce::Graphics&) override;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The deck's part of the 30 Hz tick: the reels follow offsets changed in
    // the state (unless one is being dragged), the deck moves on a tick and
    // hands the brake to the audio.
    void advance();

    // Puts the reels and the head pair where the state has them (the panel
    // opening, a patch loaded). The stored head position may lie beyond what
    // the current delay allows: the deck holds it within its travel but
    // leaves the stored value alone until a head drag.
    void readDeckOffsets();

    // A press on the panel beside the deck's parts: finishes a press whose
    // release never arrived, and lets go of a span still swinging.
    void pressBeside();

    // Sets the delay from the reel spread of a reel drag.
    void updateDelayFromReelSpread();

    // The help text of the deck part at a panel point: the idler, a head or a
    // reel; empty elsewhere and while help texts are off.
    juce::String tooltipAt (juce::Point<float> panelPoint) const;
    juce::String getTooltip() override;
    void showHelpTexts (bool shown) { helpTextsShown = shown; }

    // Draws every wheel directly, shape by shape, at every paint, instead of
    // copying its round parts from kept pictures.
    void setDrawingDirectly (bool direct) { drawingDirectly = direct; }

    // Where the deck's parts are at this moment, in panel coordinates:
    // painting, the presses and the help texts all place the deck through
    // these.
    DeckGeometry::DeckState getDeckState() const;
    std::pair<juce::Rectangle<float>, juce::Rectangle<float>> getTapeHeadBounds() const;   // record, playback
    juce::Point<float> getLoopIdlerCentre() const;
    juce::Point<float> leftReelCentre() const;
    juce::Point<float> rightReelCentre() const;

    const DeckOffsets& getOffsets() const noexcept { return offsets; }
    const DeckMotion& getMotion() const noexcept { return motion; }
    const DeckDrag& getDrag() const noexcept { return drag; }

private:
    DeckPicture pictureNow() const;

    // Asks for a repaint of the areas where the picture of the moment differs
    // from the one last asked for.
    void repaintWhatMoved();
    void releaseDeck();
    void startTapePluck (int span, float mouseY);
    void readReelOffsetsFromState();
    float rawParameterValue (const char* parameterID) const;

    LoopwrightAudioProcessor& audioProcessor;
    const juce::Rectangle<float> deckBounds;
    DeckOffsets offsets;
    DeckMotion motion;
    DeckDrag drag { audioProcessor };
    float pluckAnchorY = 0.0f;   // where a pluck's press was, panel y
    bool helpTextsShown = true;
    // The picture the screen shows once the repaints asked for so far are
    // done.
    DeckPicture pictureAskedFor;
    KeptWheels keptWheels;
    bool drawingDirectly = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Deck)
};
