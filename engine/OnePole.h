#pragma once

// The one-pole low-pass every filter of the engine uses (the tape's tone
// filter, the tank's Excite filter and the springs' damping): the state moves
// towards the input by `coefficient` of the distance each sample. Returns the
// new state.
inline float onePole (float& state, float input, float coefficient) noexcept
{
    state += (input - state) * coefficient;
    return state;
}
