#pragma once

#include <cmath>

// Where the engine stands between playing the effect and being bypassed with
// trails, and the way from one to the other: a linear crossfade of a fixed
// length. For every frame the effect's share is a gain g in [0, 1] and the dry
// signal's share is 1 - g, so the two always add up to unity (an equal-gain
// fade: the dry input and the effect's dry path are the same signal). A switch
// in the middle of a fade turns back from where the fade has got to.
class BypassCrossfade
{
public:
    // Long enough that no switch clicks, short enough to be heard as a switch.
    static constexpr double fadeSeconds = 0.015;

    // Sets the fade's length for `sampleRate` for a start from silence: there
    // is nothing to fade from, so the first switch setting after it is taken
    // at once, without a fade.
    void prepare (double sampleRate) noexcept
    {
        const double frames = std::round (fadeSeconds * sampleRate);
        length = frames < 1.0 ? 1 : (int) frames;
        position = bypassed ? length : 0;
        starting = true;
    }

    void setBypassed (bool shouldBeBypassed) noexcept
    {
        bypassed = shouldBeBypassed;

        if (starting)
            position = bypassed ? length : 0;

        starting = false;
    }


    // True when the effect plays alone: switched on and no fade left to run.
    bool isPlayingEffect() const noexcept { return ! bypassed && position == 0; }

    int getLengthInFrames() const noexcept { return length; }

    // The effect's share g for each of the next `count` frames (the dry
    // signal's share is 1 - g); the fade moves one step towards the switch's
    // side before each frame.
    void nextEffectGains (float* gains, int count) noexcept
    {
        const int target = bypassed ? length : 0;
        const int direction = bypassed ? 1 : -1;

        for (int i = 0; i < count; ++i)
        {
            position = position == target ? position : position + direction;
            gains[i] = 1.0f - (float) position / (float) length;
        }
    }

private:
    int length = 1;          // frames of a whole fade
    int position = 0;        // frames into the fade: 0 the effect alone, length bypassed
    bool bypassed = false;
    bool starting = true;    // no block since the last start from silence
};
