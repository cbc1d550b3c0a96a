#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

// Where the user has put the reels along their tracks and the head pair
// along its rail, in pixels from home; stored in the state and in patches.
struct DeckOffsets
{
    float leftReelOffset = 0.0f;
    float rightReelOffset = 0.0f;
    float headCenterOffset = 0.0f;
};

// A head or a reel dragged along the deck. The press opens the host's change
// gestures on the parameters the drag moves; every move sets them (the delay
// from the head spacing or the reel spread, or while synced the note
// nearest to that delay; the tape parameters a reel nudges) and stores the new offset in the state; the end closes the
// gestures. A drag cut short (the panel closed mid-drag) is ended when this
// goes.
class DeckDrag
{
public:
    explicit DeckDrag (LoopwrightAudioProcessor&);
    ~DeckDrag();

    // Takes hold of the record head (1) or the playback head (2).
    void startHead (int head, float mouseX, const DeckOffsets&);

    // Takes hold of the left reel (1) or the right reel (2).
    void startReel (int reel, float mouseX, const DeckOffsets&);

    // Moves what is held to follow the mouse; false when nothing is held.
    bool moveTo (float mouseX, DeckOffsets&);

    // Sets the delay from the current reel spread, relative to the spread
    // and the delay at the press of the reel drag.
    void updateDelayFromReelSpread (const DeckOffsets&);

    // Closes the host gestures and lets go.
    void end();

    int getDraggedReel() const noexcept { return draggedReel; }   // 0 none, 1 left, 2 right
    int getDraggedHead() const noexcept { return draggedHead; }   // 0 none, 1 record, 2 playback
    bool isHolding() const noexcept { return draggedReel != 0 || draggedHead != 0; }

private:
    void moveHead (float mouseX, DeckOffsets&);
    void moveReel (float mouseX, DeckOffsets&);
    void setDelayInModeRange (float delayNorm);
    void beginGestures();
    void endGestures();
    bool delayModeIsLong() const;
    float rawParameterValue (const char* parameterID) const;

    LoopwrightAudioProcessor& audioProcessor;
    int draggedReel = 0;
    int draggedHead = 0;
    bool synced = false;   // Tape Sync played a note at the press: the drag picks notes
    float dragStartX = 0.0f;
    float dragStartReelOffset = 0.0f;
    float dragStartHeadCenter = 0.0f;
    float dragStartHeadSpacing = 0.0f;
    float dragStartReelSpread = 0.5f;
    float dragStartDelayNorm = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (DeckDrag)
};
