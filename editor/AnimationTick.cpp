// The 30 Hz animation tick: the reels turn at the tape speed and drift under
// the reel LFO, the idler sways, the tape brake ramps and is handed to the
// audio, a plucked span swings back, and the spring window pulses; the patch
// label follows a state restored from outside the patch bar. Each tick
// repaints only the deck, the two meters and the spring window.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/DeckAnimation.h"
#include "editor/PanelProperties.h"
#include "parameters/ParameterIds.h"
#include "state/StateKeys.h"

namespace
{
constexpr float referenceTapeSpeed = 7.5f;   // ips

bool isOn (float rawBoolValue)
{
    return rawBoolValue >= 0.5f;
}
} // namespace

void LoopwrightAudioProcessorEditor::timerCallback()
{
    patchBar.followPresetNameInState();
    readReelOffsetsFromState();
    advanceTapeBrake();
    advanceTapePluck();

    tapeSpeedNorm = rawParameterValue (ParameterIds::tapeSpeed) / referenceTapeSpeed;
    const float reelSpeed = DeckAnimation::reelSpeed (brakeAmount, tapeSpeedNorm);

    tapeWobblePhase = DeckAnimation::wrapForward (tapeWobblePhase + DeckAnimation::wobblePerTick * reelSpeed,
                                                  DeckAnimation::twoPi);

    leftReelAngle += DeckAnimation::leftReelPerTick * reelSpeed;
    rightReelAngle += DeckAnimation::rightReelPerTick * reelSpeed;
    idlerAngle += DeckAnimation::idlerPerTick * reelSpeed;

    advanceReelLfo();

    leftReelAngle = DeckAnimation::wrapBackward (leftReelAngle);
    rightReelAngle = DeckAnimation::wrapBackward (rightReelAngle);
    idlerAngle = DeckAnimation::wrapForward (idlerAngle, DeckAnimation::twoPi);

    repaintAnimatedRegions();
    springWindow.advance (leftReelAngle);
    inputMeter.advance();
    outputMeter.advance();
}

void LoopwrightAudioProcessorEditor::readReelOffsetsFromState()
{
    // A patch load or a restored state moves the reels; during a reel drag
    // the panel's own offsets stand.
    if (draggedReel != 0)
        return;

    leftReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::leftReelOffset, leftReelOffset);
    rightReelOffset = PanelProperties::readOffset (audioProcessor, StateKeys::rightReelOffset, rightReelOffset);
}

void LoopwrightAudioProcessorEditor::advanceTapeBrake()
{
    brakeAmount = DeckAnimation::brakeStep (brakeAmount, brakeHeld);
    audioProcessor.tapeBrakeAmount.store (juce::jlimit (0.0f, 1.0f, brakeAmount), std::memory_order_relaxed);
}

void LoopwrightAudioProcessorEditor::advanceTapePluck()
{
    const auto spring = DeckAnimation::pluckStep ({ tapePluck, pluckVelocity }, pluckHeld ? pluckTarget : 0.0f, pluckHeld);
    tapePluck = spring.position;
    pluckVelocity = spring.velocity;

    if (! pluckHeld && DeckAnimation::hasSettled (spring))
    {
        tapePluck = 0.0f;
        pluckVelocity = 0.0f;
        grabbedTapeSpan = 0;
    }
}

void LoopwrightAudioProcessorEditor::advanceReelLfo()
{
    // The phase runs on whether or not the LFO is on, and the brake does not
    // slow it.
    lfoPhase = DeckAnimation::wrapForward (lfoPhase + DeckAnimation::lfoPhaseStep (tapeSpeedNorm), 1.0f);

    const auto offsets = DeckAnimation::reelLfoOffsets (lfoPhase,
                                                        rawParameterValue (ParameterIds::flutter),
                                                        isOn (rawParameterValue (ParameterIds::lfoEnabled)),
                                                        juce::roundToInt (rawParameterValue (ParameterIds::lfoTarget)),
                                                        isOn (rawParameterValue (ParameterIds::lfoInvert)));
    leftReelLfoOffset = offsets.left;
    rightReelLfoOffset = offsets.right;
}

void LoopwrightAudioProcessorEditor::repaintAnimatedRegions()
{
    repaintDeckRegion();
}

void LoopwrightAudioProcessorEditor::repaintAround (juce::Rectangle<float> area, int marginX, int marginY)
{
    const auto region = area.toNearestInt().expanded (marginX, marginY).getIntersection (getLocalBounds());

    if (! region.isEmpty())
        repaint (region);
}

float LoopwrightAudioProcessorEditor::rawParameterValue (const char* parameterID) const
{
    return audioProcessor.parameters.getRawParameterValue (parameterID)->load();
}
