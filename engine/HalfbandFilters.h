#pragma once

// The linear-phase half-band low-passes of the oversampled saturators
// (OversampledSaturators.h), equiripple designs. A half-band filter's centre
// tap is 0.5 and every other tap beside it is 0, so each table lists only
// the taps that are not: tap i sits 2i - 1 samples (of the faster rate) on
// either side of the centre, nearest first. The interpolators' taps are
// doubled, which makes up for the zeros stuffed between the input samples.
//
// Between the sample rate and twice it the filters pass up to 0.38 (going
// up) and 0.43 (coming down) of the sample rate and stop from 0.62 and 0.57
// of it on; together with the filters between twice and four times the rate
// they pass 16 kHz within 0.1 dB at 44.1 kHz and 19 kHz within 1 dB (20 kHz
// within 0.5 dB at 48 kHz). The README tells how they were chosen.
namespace HalfbandFilters
{
// Sample rate to twice it: 23 taps.
inline constexpr int interpolateTo2xPairs = 6;
inline constexpr float interpolateTo2x[interpolateTo2xPairs] = {
    0.631373528f, -0.189296762f, 0.0912118427f, -0.0458846264f, 0.0212274312f, -0.00863141338f
};

// Twice the sample rate back to it: 43 taps.
inline constexpr int decimateFrom2xPairs = 11;
inline constexpr float decimateFrom2x[decimateFrom2xPairs] = {
    0.315991595f, -0.101861361f, 0.0571150885f, -0.0367977003f, 0.0248530515f, -0.0169476736f,
    0.0114056146f, -0.00745165385f, 0.00463388367f, -0.00268094747f, 0.00174010279f
};

// Twice the sample rate to four times it: 7 taps.
inline constexpr int interpolateTo4xPairs = 2;
inline constexpr float interpolateTo4x[interpolateTo4xPairs] = { 0.585409316f, -0.0854093164f };

// Four times the sample rate back to twice it: 11 taps.
inline constexpr int decimateFrom4xPairs = 3;
inline constexpr float decimateFrom4x[decimateFrom4xPairs] = { 0.298371719f, -0.0580652871f, 0.00969356807f };
} // namespace HalfbandFilters
