#pragma once

// The deck's moving state and its step of the 30 Hz animation tick: the
// tape brake ramping while the idler is held, a plucked span swinging, the
// reels and the idler turning at the tape speed, the tape's flutter phase
// and the reel LFO drifting the reels. The laws of each step are
// DeckAnimation's; this applies them in the tick's order.
struct DeckMotion
{
    // What the tick reads of the parameters, in their own units.
    struct Settings
    {
        float tapeSpeed = 7.5f;       // ips
        float reelLfoDepth = 0.0f;    // "flutter", 0 to 1
        bool reelLfoOn = false;
        int reelLfoTarget = 1;        // 0 left reel, 1 both, 2 right reel
        bool reelLfoInverted = false;
    };

    // One tick: the brake, the plucked span, the tape speed, the flutter
    // phase, the wheels and the reel LFO, in that order.
    void advance (const Settings&);

    // A press on the idler holds the brake; a press on a span plucks it
    // towards `pluckTarget` (-1 to 1, down is positive).
    bool brakeHeld = false;
    bool pluckHeld = false;
    float pluckTarget = 0.0f;
    int grabbedTapeSpan = 0;          // 0 none, 1 to 5; let go once its swing has settled

    float brakeAmount = 0.0f;         // 0 to 1
    float tapePluck = 0.0f;           // the plucked span's displacement, about -1 to 1
    float pluckVelocity = 0.0f;       // per tick
    float tapeSpeedNorm = 1.0f;       // tape speed / 7.5 ips
    float tapeWobblePhase = 0.0f;     // radians, 0 to 2 pi
    float leftReelAngle = 0.0f;       // radians, -2 pi to 0
    float rightReelAngle = 0.0f;
    float idlerAngle = 0.0f;          // radians, 0 to 2 pi
    float lfoPhase = 0.0f;            // cycles, 0 to 1
    float leftReelLfoOffset = 0.0f;   // px
    float rightReelLfoOffset = 0.0f;
};
