// Dragging a head or a reel: the laws that turn the mouse into spacing,
// offsets and values are DeckGestureLaws'; this applies them to the
// parameters and the state, inside the host's change gestures.

#include "editor/DeckDrag.h"

#include "editor/DeckGestureLaws.h"
#include "editor/DelayModeRange.h"
#include "editor/SyncedDelay.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"

namespace
{
// The parameters each drag changes, in the order their host gestures begin
// and end. While synced the drag picks a note, so Tape Sync stands in for
// the delay.
juce::Array<const char*> parametersOfDrag (int draggedReel, int draggedHead, bool synced)
{
    // The synced flag is fixed at the press. The list built here at the start and again at the end
    // therefore names the same parameters, so every begun gesture is also ended.
    const char* delay = synced ? ParameterIds::delaySync : ParameterIds::delay;

    if (draggedReel == 2)
        return { delay, ParameterIds::feedback, ParameterIds::tone, ParameterIds::drive };

    if (draggedReel == 1)
        return { delay, ParameterIds::wow, ParameterIds::rate };

    if (draggedHead != 0)
        return { delay };

    // With nothing held the list is empty, so beginGestures and endGestures do nothing and end()
    // can run any number of times.
    return {};
}
} // namespace

DeckDrag::DeckDrag (LoopwrightAudioProcessor& processor) : audioProcessor (processor) {}

DeckDrag::~DeckDrag()
{
    // Closes any gestures still open from a drag that was never ended before this object goes.
    end();
}

void DeckDrag::startHead (int head, float mouseX, const DeckOffsets& offsets)
{
    // A drag already in progress is ended first, so its gestures close before the new ones open.
    end();
    draggedHead = head;
    dragStartX = mouseX;
    dragStartHeadCenter = offsets.headCenterOffset;
    synced = SyncedDelay::isSynced (audioProcessor);
    dragStartHeadSpacing = DelayModeRange::headSpacing (SyncedDelay::effectiveDelay (audioProcessor), delayModeIsLong());
    // Runs only after draggedHead and synced are set, because they choose which parameters get
    // gestures.
    beginGestures();
}

void DeckDrag::startReel (int reel, float mouseX, const DeckOffsets& offsets)
{
    end();
    draggedReel = reel;
    dragStartReelOffset = reel == 1 ? offsets.leftReelOffset : offsets.rightReelOffset;
    synced = SyncedDelay::isSynced (audioProcessor);
    beginGestures();

    dragStartX = mouseX;
    dragStartReelSpread = DeckGestureLaws::reelSpread (offsets.leftReelOffset, offsets.rightReelOffset);
    // These are the baselines for updateDelayFromReelSpread: the delay changes relative to the
    // spread and delay at the press, not from the absolute spread.
    dragStartDelayNorm = (float) DelayModeRange::normalise (SyncedDelay::effectiveDelay (audioProcessor), delayModeIsLong());
}

bool DeckDrag::moveTo (float mouseX, DeckOffsets& offsets)
{
    if (draggedHead != 0)
        moveHead (mouseX, offsets);
    else if (draggedReel != 0)
        moveReel (mouseX, offsets);

    return isHolding();
}

void DeckDrag::moveHead (float mouseX, DeckOffsets& offsets)
{
    // Uses the total mouse move since the press, together with the spacing and centre captured
    // then, so the head does not drift as events pile up.
    const auto drag = DeckGestureLaws::dragHead (draggedHead == 1, dragStartHeadSpacing, dragStartHeadCenter,
                                                 mouseX - dragStartX);
    offsets.headCenterOffset = drag.headCenterOffset;
    setDelayInModeRange (drag.delayNorm);
    audioProcessor.setPanelProperty (StateKeys::headCenterOffset, (double) offsets.headCenterOffset);
}

void DeckDrag::moveReel (float mouseX, DeckOffsets& offsets)
{
    const bool leftReel = draggedReel == 1;
    float& reelOffset = leftReel ? offsets.leftReelOffset : offsets.rightReelOffset;

    const float offset = DeckGestureLaws::reelOffsetForDrag (dragStartReelOffset, mouseX - dragStartX);
    // Compares the offset from the previous event with the new one, so it must run before that
    // offset is overwritten.
    const float outwardMove = DeckGestureLaws::outwardReelMove (leftReel, reelOffset, offset);
    reelOffset = offset;

    updateDelayFromReelSpread (offsets);

    // Each drag event nudges by the move since the previous event, so the
    // nudges stop where the reel stops.
    const auto* nudges = leftReel ? DeckGestureLaws::leftReelNudges : DeckGestureLaws::rightReelNudges;
    const int nudgeCount = leftReel ? DeckGestureLaws::leftReelNudgeCount : DeckGestureLaws::rightReelNudgeCount;

    for (int i = 0; i < nudgeCount; ++i)
    {
        auto* parameter = audioProcessor.parameters.getParameter (nudges[i].parameterID);
        // Each nudge moves its parameter from its current value by its gain times this event's
        // outward move.
        parameter->setValueNotifyingHost (DeckGestureLaws::nudged (parameter->getValue(), nudges[i].gain, outwardMove));
    }

    audioProcessor.setPanelProperty (leftReel ? StateKeys::leftReelOffset : StateKeys::rightReelOffset, (double) offset);
}

void DeckDrag::updateDelayFromReelSpread (const DeckOffsets& offsets)
{
    const float spread = DeckGestureLaws::reelSpread (offsets.leftReelOffset, offsets.rightReelOffset);
    setDelayInModeRange (DeckGestureLaws::delayNormForSpread (spread, dragStartReelSpread, dragStartDelayNorm));
}

void DeckDrag::end()
{
    // Gestures close before the held part is cleared, because endGestures builds its list from
    // draggedReel and draggedHead.
    endGestures();
    draggedReel = 0;
    draggedHead = 0;
}

void DeckDrag::beginGestures()
{
    for (const auto* id : parametersOfDrag (draggedReel, draggedHead, synced))
        audioProcessor.parameters.getParameter (id)->beginChangeGesture();
}

void DeckDrag::endGestures()
{
    for (const auto* id : parametersOfDrag (draggedReel, draggedHead, synced))
        audioProcessor.parameters.getParameter (id)->endChangeGesture();
}

void DeckDrag::setDelayInModeRange (float delayNorm)
{
    const auto range = DelayModeRange::forMode (delayModeIsLong());
    // The normalised delay is clamped to 0..1 before it is mapped onto the current mode's range in
    // seconds.
    const auto seconds = (float) range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (double) delayNorm));

    if (synced)
    {
        // The note nearest to the delay the drag asks for; the delay itself
        // stays for "Free".
        auto* sync = audioProcessor.parameters.getParameter (ParameterIds::delaySync);
        const auto note = sync->convertTo0to1 ((float) SyncedDelay::nearestNote (audioProcessor, seconds));

        // Only a changed note is sent, so moves that stay on the same note do not notify the host.
        if (note != sync->getValue())
            sync->setValueNotifyingHost (note);

        return;
    }

    auto* delay = audioProcessor.parameters.getParameter (ParameterIds::delay);
    // Seconds go through the delay parameter's own range and are clamped, so the value sent stays
    // within 0..1.
    delay->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, delay->convertTo0to1 (seconds)));
}

bool DeckDrag::delayModeIsLong() const
{
    // Reads the live raw value on each call, so a mode change during a drag changes the range used
    // by later moves.
    return DelayModeRange::isLongMode (rawParameterValue (ParameterIds::delayMode));
}

float DeckDrag::rawParameterValue (const char* parameterID) const
{
    return audioProcessor.parameters.getRawParameterValue (parameterID)->load();
}
