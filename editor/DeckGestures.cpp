// Mouse gestures on the drawn deck: holding the idler brakes the tape,
// dragging a head sets the delay, dragging a reel reshapes the tape
// parameters and plucking a span bends the pitch. The press decides which
// (DeckHitTest.h); the drag turns mouse movement into values
// (DeckGestureLaws.h); the release ends it. The brake ramp and the pluck's
// swing are animated by the tick (AnimationTick.cpp).

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/DeckGestureLaws.h"
#include "editor/DeckHitTest.h"
#include "editor/DelayModeRange.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"

namespace
{
// The parameters each drag changes, in the order their host gestures begin
// and end. The idler and the pluck change no parameter.
juce::Array<const char*> parametersOfDrag (int draggedReel, int draggedHead)
{
    if (draggedReel == 2)
        return { ParameterIds::delay, ParameterIds::feedback, ParameterIds::tone, ParameterIds::drive };

    if (draggedReel == 1)
        return { ParameterIds::delay, ParameterIds::wow, ParameterIds::rate };

    if (draggedHead != 0)
        return { ParameterIds::delay };

    return {};
}

// The deck is drawn with a margin of 100 px beside it (the reels' travel)
// and 8 px above and below.
constexpr int deckRepaintMarginX = 100;
constexpr int deckRepaintMarginY = 8;
} // namespace

void LoopwrightAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // A press while an earlier one still holds something means that press's
    // release never arrived (the pointer was taken away mid-drag): finish it
    // first, so no brake, pluck or host gesture stays on.
    if (brakeHeld || pluckHeld || draggedReel != 0 || draggedHead != 0)
        releaseDeck();

    draggedReel = 0;
    draggedHead = 0;

    const auto position = event.getEventRelativeTo (this).position;
    const auto hit = DeckHitTest::find (getDeckState(), position);

    switch (hit.part)
    {
        case DeckHitTest::Part::idler:
            brakeHeld = true;
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
            break;

        case DeckHitTest::Part::recordHead:    startHeadDrag (1, position.x); break;
        case DeckHitTest::Part::playbackHead:  startHeadDrag (2, position.x); break;
        case DeckHitTest::Part::leftReel:      startReelDrag (1, position.x); break;
        case DeckHitTest::Part::rightReel:     startReelDrag (2, position.x); break;
        case DeckHitTest::Part::tapeSpan:      startTapePluck (hit.tapeSpan, position.y); break;

        case DeckHitTest::Part::none:
            // A press beside the tape lets go of a span still swinging.
            grabbedTapeSpan = 0;
            break;
    }
}

void LoopwrightAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).position;

    if (draggedHead != 0)
    {
        dragHead (position.x);
    }
    else if (pluckHeld)
    {
        // The tick swings the span towards the target and repaints it.
        pluckTarget = DeckGestureLaws::pluckTargetForPull (position.y - pluckAnchorY);
        audioProcessor.tapePluckTarget.store (pluckTarget, std::memory_order_relaxed);
    }
    else if (draggedReel != 0)
    {
        dragReel (position.x);
    }
}

void LoopwrightAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    releaseDeck();
}

void LoopwrightAudioProcessorEditor::updateDelayFromReelSpread()
{
    const float spread = DeckGestureLaws::reelSpread (leftReelOffset, rightReelOffset);
    setDelayInModeRange (DeckGestureLaws::delayNormForSpread (spread, dragStartReelSpread, dragStartDelayNorm));
}

void LoopwrightAudioProcessorEditor::startHeadDrag (int head, float mouseX)
{
    draggedHead = head;
    dragStartX = mouseX;
    dragStartHeadCenter = headCenterOffset;
    dragStartHeadSpacing = DelayModeRange::headSpacing (rawParameterValue (ParameterIds::delay),
                                                        DelayModeRange::isLongMode (rawParameterValue (ParameterIds::delayMode)));
    beginDeckGesture();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void LoopwrightAudioProcessorEditor::startReelDrag (int reel, float mouseX)
{
    draggedReel = reel;
    dragStartReelOffset = reel == 1 ? leftReelOffset : rightReelOffset;
    beginDeckGesture();

    dragStartX = mouseX;
    dragStartReelSpread = DeckGestureLaws::reelSpread (leftReelOffset, rightReelOffset);
    dragStartDelayNorm = (float) DelayModeRange::normalise (rawParameterValue (ParameterIds::delay),
                                                            DelayModeRange::isLongMode (rawParameterValue (ParameterIds::delayMode)));
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void LoopwrightAudioProcessorEditor::startTapePluck (int span, float mouseY)
{
    grabbedTapeSpan = span;
    pluckHeld = true;
    pluckTarget = 0.0f;
    pluckAnchorY = mouseY;
    audioProcessor.tapePluckTarget.store (0.0f, std::memory_order_relaxed);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void LoopwrightAudioProcessorEditor::dragHead (float mouseX)
{
    const auto drag = DeckGestureLaws::dragHead (draggedHead == 1, dragStartHeadSpacing, dragStartHeadCenter,
                                                 mouseX - dragStartX);
    headCenterOffset = drag.headCenterOffset;
    setDelayInModeRange (drag.delayNorm);
    audioProcessor.setPanelProperty (StateKeys::headCenterOffset, (double) headCenterOffset);
    repaintDeckRegion();
}

void LoopwrightAudioProcessorEditor::dragReel (float mouseX)
{
    const bool leftReel = draggedReel == 1;
    float& reelOffset = leftReel ? leftReelOffset : rightReelOffset;

    const float offset = DeckGestureLaws::reelOffsetForDrag (dragStartReelOffset, mouseX - dragStartX);
    const float outwardMove = DeckGestureLaws::outwardReelMove (leftReel, reelOffset, offset);
    reelOffset = offset;

    updateDelayFromReelSpread();

    // Each drag event nudges by the move since the previous event, so the
    // nudges stop where the reel stops.
    const auto* nudges = leftReel ? DeckGestureLaws::leftReelNudges : DeckGestureLaws::rightReelNudges;
    const int nudgeCount = leftReel ? DeckGestureLaws::leftReelNudgeCount : DeckGestureLaws::rightReelNudgeCount;

    for (int i = 0; i < nudgeCount; ++i)
    {
        auto* parameter = audioProcessor.parameters.getParameter (nudges[i].parameterID);
        parameter->setValueNotifyingHost (DeckGestureLaws::nudged (parameter->getValue(), nudges[i].gain, outwardMove));
    }

    audioProcessor.setPanelProperty (leftReel ? StateKeys::leftReelOffset : StateKeys::rightReelOffset, (double) offset);
    repaintDeckRegion();
}

void LoopwrightAudioProcessorEditor::releaseDeck()
{
    brakeHeld = false;
    pluckHeld = false;
    pluckTarget = 0.0f;
    audioProcessor.tapePluckTarget.store (0.0f, std::memory_order_relaxed);

    // The plucked span keeps swinging; the tick lets go of it once it rests.
    endDeckGesture();
    draggedReel = 0;
    draggedHead = 0;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void LoopwrightAudioProcessorEditor::beginDeckGesture()
{
    for (const auto* id : parametersOfDrag (draggedReel, draggedHead))
        audioProcessor.parameters.getParameter (id)->beginChangeGesture();
}

void LoopwrightAudioProcessorEditor::endDeckGesture()
{
    for (const auto* id : parametersOfDrag (draggedReel, draggedHead))
        audioProcessor.parameters.getParameter (id)->endChangeGesture();
}

void LoopwrightAudioProcessorEditor::setDelayInModeRange (float delayNorm)
{
    const auto range = DelayModeRange::forMode (DelayModeRange::isLongMode (rawParameterValue (ParameterIds::delayMode)));
    const auto seconds = (float) range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (double) delayNorm));

    auto* delay = audioProcessor.parameters.getParameter (ParameterIds::delay);
    delay->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, delay->convertTo0to1 (seconds)));
}

void LoopwrightAudioProcessorEditor::repaintDeckRegion()
{
    repaintAround (deckBounds, deckRepaintMarginX, deckRepaintMarginY);
}
