#pragma once

#include "engine/EngineLoop.h"

// Carries the stages from one block's settings to the next without a step.
// A block's settings are worked out from the parameters once, at its start;
// when a gain or a filter coefficient differs from the one in force (a
// patch, a restored state, a host's automation, a knob), the engine runs a
// glide: every frame of it takes the settings a straight line puts between
// where they stood and where the block asks them to go, over glideSeconds,
// and the frame after the glide plays the block's settings exactly. Nothing
// glides while nothing changes, so steady settings play as they always did.
//
// The drive quality crossfades the same way: the standard saturators' and
// the "HQ" ones' outputs are mixed frame by frame. Switched on, the "HQ"
// filter lines start from silence and run for their settling time, unheard,
// before their share grows, so the crossfade never reaches back into
// silence.
//
// What glides: the tape's mix (wet and dry), the feedback and input gains
// (REGEN and HOLD), the drive's gain and norm, the tone filter, the wow and
// reel-LFO depths; the Excite gain and filter, the springs' feedback and
// damping, the tank's input (TANK POWER), its mix and level. What a block
// takes at once: the delay (it has its own, longer glide, DelayRamp.h), the
// oscillators' rates, the plucked span's target (its spring moves smoothly),
// the spring lines' lengths and the pre-delay (their jumps reach the output
// only through the springs' damping filters).
//
// The first settings after start are taken at once: there is nothing to
// glide from after a start from silence.
class SettingsGlide
{
public:
    using StageSettings = EngineLoop::StageSettings;

    static constexpr double glideSeconds = 0.02;

    void start (double sampleRate) noexcept;

    // The settings a block asks for, at its start.
    void setTarget (const StageSettings& settings) noexcept;

    bool isGliding() const noexcept { return position < length; }
    int framesLeft() const noexcept { return length - position; }

    // The settings in force while nothing glides.
    const StageSettings& target() const noexcept { return to; }

    // The settings of the glide's next frame; advances the glide by one.
    StageSettings nextFrame() noexcept;

    // True when the glide's next frame is the first to run the "HQ"
    // saturators, whose filter lines must then start from silence.
    bool nextFrameStartsOversampling() const noexcept { return startsOversampling; }

private:
    StageSettings settingsAt (int frame) const noexcept;
    float hqShareAt (int frame) const noexcept;

    StageSettings from;
    StageSettings to;
    int position = 0;
    int length = 0;
    int warmUpFrames = 0;     // frames the "HQ" saturators run unheard before their share grows
    int framesPerGlide = 1;
    bool startsOversampling = false;
    bool starting = true;
};
