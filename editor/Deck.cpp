// The tape deck as a part of the panel: its picture, its presses, its help
// texts and its part of the animation tick.

#include "editor/Deck.h"

#include "editor/DeckDrawing.h"
#include "editor/DeckGestureLaws.h"
#include "editor/DeckHitTest.h"
#include "editor/DelayModeRange.h"
#include "editor/PanelProperties.h"
#include "editor/SyncedDelay.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"

#include <utility>

namespace
{
// The deck is drawn with a margin of 100 px beside it (the reels' travel)
// and 8 px above and below.
constexpr int drawnMarginX = 100;
constexpr int drawnMarginY = 8;

// A boolean parameter's raw value counts as on from 0.5 up.
bool isOn (float rawBoolValue)
{
    return rawBoolValue >= 0.5f;
}
} // namespace

Deck::Deck (LoopwrightAudioProcessor& processor, juce::Rectangle<float> bounds)
    : audioProcessor (processor), deckBounds (bounds)
{
    // The component covers the deck plus its drawn margins. For example, a deck 400 wide and 60
    // high gets a component 600 wide and 76 high.
    setBounds (deckBounds.toNearestInt().expanded (drawnMarginX, drawnMarginY));
    // The offsets are read from the state at once, so the first paint already shows the stored
    // reel and head positions.
    readDeckOffsets();
}

Deck::~Deck()
{
    // A brake or pluck held while the panel closes must not stay on in the
    // audio; the drag's host gestures end with it.
    audioProcessor.tapeBrakeAmount.store (0.0f, std::memory_order_relaxed);
    audioProcessor.tapePluckTarget.store (0.0f, std::memory_order_relaxed);
}

//==============================================================================
void Deck::paintStaticLayer (juce::Graphics& g) const
{
    DeckDrawing::paintTracksAndRail (g, deckBounds);
}

void Deck::paint (juce::Graphics& g)
{
    usePanelCoordinates (g);
    if (drawingDirectly)
        DeckDrawing::paintMovingParts (g, pictureNow(), DeckDrawing::drawTapeReel);
    else
        DeckDrawing::paintMovingParts (g, pictureNow(),
                                       [this] (juce::Graphics& wheelG, juce::Point<float> centre, float radius, float angle)
                                       { keptWheels.draw (wheelG, centre, radius, angle); });
}

DeckPicture Deck::pictureNow() const
{
    // The deck state and the three turning angles go into one picture, so two moments can be
    // compared to find the area that changed.
    return DeckPicture::of (getDeckState(), { motion.leftReelAngle, motion.rightReelAngle, motion.idlerAngle });
}

void Deck::repaintWhatMoved()
{
    auto now = pictureNow();

    // The comparison is against the picture last asked for, not the last one painted. A tick in
    // which nothing moved therefore asks for no repaint.
    const auto area = DeckPicture::changedArea (pictureAskedFor, now);

    if (! area.isEmpty())
        repaint (fromPanel (area));

    pictureAskedFor = std::move (now);
}

//==============================================================================
DeckGeometry::DeckState Deck::getDeckState() const
{
    // Gathers the user's offsets, the motion of the moment and the delay, all of which the
    // geometry places the parts by.
    DeckGeometry::DeckState state;
    state.deck = deckBounds;
    state.leftReelOffset = offsets.leftReelOffset;
    state.rightReelOffset = offsets.rightReelOffset;
    state.headCenterOffset = offsets.headCenterOffset;
    state.leftReelLfoOffset = motion.leftReelLfoOffset;
    state.rightReelLfoOffset = motion.rightReelLfoOffset;
    state.tapeWobblePhase = motion.tapeWobblePhase;
    state.tapeSpeedNorm = motion.tapeSpeedNorm;
    state.brakeAmount = motion.brakeAmount;
    state.grabbedTapeSpan = motion.grabbedTapeSpan;
    state.tapePluck = motion.tapePluck;
    // The delay comes from SyncedDelay's reckoning on the processor, not from a single raw
    // parameter.
    state.delay = SyncedDelay::effectiveDelay (audioProcessor);
    state.delayMode = rawParameterValue (ParameterIds::delayMode);
    return state;
}

std::pair<juce::Rectangle<float>, juce::Rectangle<float>> Deck::getTapeHeadBounds() const
{
    return DeckGeometry::tapeHeadBounds (getDeckState());
}

juce::Point<float> Deck::getLoopIdlerCentre() const
{
    return DeckGeometry::loopIdlerCentre (getDeckState());
}

juce::Point<float> Deck::leftReelCentre() const
{
    return DeckGeometry::leftReelCentre (getDeckState());
}

juce::Point<float> Deck::rightReelCentre() const
{
    return DeckGeometry::rightReelCentre (getDeckState());
}

//==============================================================================
bool Deck::hitTest (int x, int y)
{
    // The deck takes the mouse only where a part is hit. Presses elsewhere go to the panel behind,
    // whose mouseDown calls pressBeside.
    return DeckHitTest::find (getDeckState(), toPanel ({ (float) x, (float) y })).part != DeckHitTest::Part::none;
}

void Deck::mouseDown (const juce::MouseEvent& event)
{
    // A press while an earlier one still holds something means that press's
    // release never arrived (the pointer was taken away mid-drag): finish it
    // first, so no brake, pluck or host gesture stays on.
    if (motion.brakeHeld || motion.pluckHeld || drag.isHolding())
        releaseDeck();

    const auto position = toPanel (event.position);
    const auto hit = DeckHitTest::find (getDeckState(), position);

    // In the drag, 1 stands for the record head or the left reel and 2 for the playback head or
    // the right reel. The drag starts from the current offsets.
    switch (hit.part)
    {
        case DeckHitTest::Part::idler:         motion.brakeHeld = true; break;
        case DeckHitTest::Part::recordHead:    drag.startHead (1, position.x, offsets); break;
        case DeckHitTest::Part::playbackHead:  drag.startHead (2, position.x, offsets); break;
        case DeckHitTest::Part::leftReel:      drag.startReel (1, position.x, offsets); break;
        case DeckHitTest::Part::rightReel:     drag.startReel (2, position.x, offsets); break;
        case DeckHitTest::Part::tapeSpan:      startTapePluck (hit.tapeSpan, position.y); break;

        case DeckHitTest::Part::none:
            // A press beside the tape lets go of a span still swinging.
            motion.grabbedTapeSpan = 0;
            // Returning here leaves the cursor unchanged, because a press on nothing holds
            // nothing.
            return;
    }

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void Deck::mouseDrag (const juce::MouseEvent& event)
{
    const auto position = toPanel (event.position);

    // A head drag repaints on every move. A reel drag repaints only when moveTo reports that
    // something changed.
    if (drag.getDraggedHead() != 0)
    {
        drag.moveTo (position.x, offsets);
        repaintWhatMoved();
    }
    else if (motion.pluckHeld)
    {
        // The tick swings the span towards the target and repaints it.
        motion.pluckTarget = DeckGestureLaws::pluckTargetForPull (position.y - pluckAnchorY);
        // The target goes to the audio at once, without waiting for the tick.
        audioProcessor.tapePluckTarget.store (motion.pluckTarget, std::memory_order_relaxed);
    }
    else if (drag.moveTo (position.x, offsets))
    {
        repaintWhatMoved();
    }
}

void Deck::mouseUp (const juce::MouseEvent&)
{
    releaseDeck();
}

void Deck::pressBeside()
{
    // This is the same check as in mouseDown, so a press beside the deck also finishes a press
    // whose release was lost.
    if (motion.brakeHeld || motion.pluckHeld || drag.isHolding())
        releaseDeck();

    motion.grabbedTapeSpan = 0;
}

void Deck::updateDelayFromReelSpread()
{
    // The drag works the delay out from the current reel offsets.
    drag.updateDelayFromReelSpread (offsets);
}

void Deck::startTapePluck (int span, float mouseY)
{
    motion.grabbedTapeSpan = span;
    motion.pluckHeld = true;
    motion.pluckTarget = 0.0f;
    // The pull is measured from this y, so the target starts at zero and grows with the distance
    // dragged.
    pluckAnchorY = mouseY;
    // The audio's target is reset too, so a new pluck does not start from an earlier one's pull.
    audioProcessor.tapePluckTarget.store (0.0f, std::memory_order_relaxed);
}

void Deck::releaseDeck()
{
    // The plucked span keeps swinging; the tick lets go of it once it rests.
    motion.brakeHeld = false;
    motion.pluckHeld = false;
    motion.pluckTarget = 0.0f;
    audioProcessor.tapePluckTarget.store (0.0f, std::memory_order_relaxed);

    // Ending the drag also ends any host gesture it holds, which is why every path that lets go
    // comes through here.
    drag.end();
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
juce::String Deck::getTooltip()
{
    // The tooltip window asks without a position, so the mouse's screen position is mapped into
    // the component. It is then rounded to whole panel pixels before the hit test.
    const auto mouse = getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
    return tooltipAt (toPanel (mouse).roundToInt().toFloat());
}

juce::String Deck::tooltipAt (juce::Point<float> panelPoint) const
{
    if (! helpTextsShown)
        return {};

    switch (DeckHitTest::find (getDeckState(), panelPoint).part)
    {
        case DeckHitTest::Part::idler:
            return "Loop idler: press and hold for a hidden tape-brake pitch dive; release to wind back up.";
        case DeckHitTest::Part::recordHead:
            return "Record head: drag horizontally while the playback head stays fixed; spacing controls delay time.";
        case DeckHitTest::Part::playbackHead:
            return "Playback head: drag horizontally while the record head stays fixed; spacing controls delay time.";
        case DeckHitTest::Part::leftReel:
            return "Before-head reel: drag left or right to reshape delay time, wow depth, and wow rate.";
        case DeckHitTest::Part::rightReel:
            return "After-head reel: drag left or right to reshape delay, regeneration, tone, and saturation.";
        case DeckHitTest::Part::tapeSpan:
        // A tape span has no help text of its own, so it falls through to the empty text like a
        // miss.
        case DeckHitTest::Part::none:
            break;
    }

    return {};
}

//==============================================================================
void Deck::advance()
{
    // The reels are read first, so the motion and the repaint below see offsets that a patch load
    // has just changed.
    readReelOffsetsFromState();

    // The LFO target is rounded to the nearest whole choice before it reaches the motion.
    motion.advance ({ rawParameterValue (ParameterIds::tapeSpeed), rawParameterValue (ParameterIds::flutter),
                      isOn (rawParameterValue (ParameterIds::lfoEnabled)),
                      juce::roundToInt (rawParameterValue (ParameterIds::lfoTarget)),
                      isOn (rawParameterValue (ParameterIds::lfoInvert)) });
    // The brake is held to 0..1 before the audio reads it, whatever value the motion holds.
    audioProcessor.tapeBrakeAmount.store (juce::jlimit (0.0f, 1.0f, motion.brakeAmount), std::memory_order_relaxed);

    // Runs after the motion has stepped, so the area repainted covers this tick's movement.
    repaintWhatMoved();
}

void Deck::readReelOffsetsFromState()
{
    // A patch load or a restored state moves the reels; during a reel drag
    // the deck's own offsets stand.
    if (drag.getDraggedReel() != 0)
        return;

    // Passes the current offset as the third argument where readDeckOffsets passes 0.
    offsets.leftReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::leftReelOffset, offsets.leftReelOffset);
    offsets.rightReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::rightReelOffset, offsets.rightReelOffset);
}

void Deck::readDeckOffsets()
{
    offsets.leftReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::leftReelOffset, 0.0f);
    offsets.rightReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::rightReelOffset, 0.0f);

    // The head pair's travel depends on the spacing that the current delay needs in the current
    // range. For example, with a limit of 30, a stored offset of 45 is shown at 30.
    const bool longMode = DelayModeRange::isLongMode (rawParameterValue (ParameterIds::delayMode));
    const float limit = DelayModeRange::headTravelLimit (
        DelayModeRange::headSpacing (SyncedDelay::effectiveDelay (audioProcessor), longMode));
    const auto storedHeadOffset = PanelProperties::readOffset (audioProcessor, StateKeys::headCenterOffset, 0.0f);
    offsets.headCenterOffset = juce::jlimit (-limit, limit, storedHeadOffset);
    // Repaints at once, so a patch load shows the new positions without waiting for the tick.
    repaintWhatMoved();
}

float Deck::rawParameterValue (const char* parameterID) const
{
    // The returned pointer is dereferenced directly, so the ID must name an existing parameter.
    return audioProcessor.parameters.getRawParameterValue (parameterID)->load();
}
