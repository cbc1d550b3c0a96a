/*
 * Advances the deck's moving state by one animation tick, reading only the members left by the
 * previous tick and the passed settings; the brake is stepped first because the wheel and flutter
 * speeds depend on it.
 */
#include "editor/DeckMotion.h"

#include "editor/DeckAnimation.h"

namespace
{
constexpr float referenceTapeSpeed = 7.5f;   // ips
} // namespace

void DeckMotion::advance (const Settings& settings)
{
    brakeAmount = DeckAnimation::brakeStep (brakeAmount, brakeHeld);

    // When the pluck is not held the target is 0, so a released span springs back towards rest.
    const auto spring = DeckAnimation::pluckStep ({ tapePluck, pluckVelocity }, pluckHeld ? pluckTarget : 0.0f, pluckHeld);
    tapePluck = spring.position;
    pluckVelocity = spring.velocity;

    // A released span is let go of once it rests.
    if (! pluckHeld && DeckAnimation::hasSettled (spring))
    {
        // Snaps the small remainder to exactly zero and clears the grabbed span, so painting stops
        // bending it.
        tapePluck = 0.0f;
        pluckVelocity = 0.0f;
        grabbedTapeSpan = 0;
    }

    // For example, 15 ips gives 2.0 and 3.75 ips gives 0.5.
    tapeSpeedNorm = settings.tapeSpeed / referenceTapeSpeed;
    const float reelSpeed = DeckAnimation::reelSpeed (brakeAmount, tapeSpeedNorm);

    tapeWobblePhase = DeckAnimation::wrapForward (tapeWobblePhase + DeckAnimation::wobblePerTick * reelSpeed,
                                                  DeckAnimation::twoPi);

    leftReelAngle += DeckAnimation::leftReelPerTick * reelSpeed;
    rightReelAngle += DeckAnimation::rightReelPerTick * reelSpeed;
    idlerAngle += DeckAnimation::idlerPerTick * reelSpeed;

    // The LFO's phase runs on whether or not the LFO is on, and the brake
    // does not slow it.
    lfoPhase = DeckAnimation::wrapForward (lfoPhase + DeckAnimation::lfoPhaseStep (tapeSpeedNorm), 1.0f);
    const auto offsets = DeckAnimation::reelLfoOffsets (lfoPhase, settings.reelLfoDepth, settings.reelLfoOn,
                                                        settings.reelLfoTarget, settings.reelLfoInverted);
    leftReelLfoOffset = offsets.left;
    rightReelLfoOffset = offsets.right;

    // Wrapping after the increments keeps the angles bounded however long the deck runs.
    leftReelAngle = DeckAnimation::wrapBackward (leftReelAngle);
    rightReelAngle = DeckAnimation::wrapBackward (rightReelAngle);
    idlerAngle = DeckAnimation::wrapForward (idlerAngle, DeckAnimation::twoPi);
}
