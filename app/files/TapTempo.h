#pragma once

#include <array>
#include <optional>

// The tempo of the last taps of a TAP button: the average beat of up to the
// last five taps. A pause longer than a beat at the slowest tempo (3 s at
// 20 BPM) starts a new count.
class TapTempo
{
public:
    static constexpr int tapsKept = 5;
    static constexpr double longestBeatMilliseconds = 3000.0;

    // Records a tap at `milliseconds` on a steady clock and returns the
    // tempo of the taps so far, to a tenth of a beat per minute, once there
    // are two; nothing after a first tap, or when the taps come faster than
    // the highest tempo.
    std::optional<double> tap (double milliseconds);

private:
    std::array<double, tapsKept> times {};
    int count = 0;
};
