#pragma once

// The linear-phase low-passes of the oversampled saturators
// (OversampledSaturators.h), equiripple designs.
//
// Most are half-band filters: the centre tap is 0.5 and every other tap
// beside it is 0, so each table lists only the taps that are not: tap i sits
// 2i - 1 samples (of the faster rate) on either side of the centre, nearest
// first. Interpolators' taps are doubled, which makes up for the zeros
// stuffed between the input samples.
//
// A half-band interpolator passes half its level at half the sample rate,
// with the mirror image of what lies just below it. In the tape loop, where
// the record head's output comes round again and again, such images meet
// the saturator on every trip and seed fold-back that grows from repeat to
// repeat; so the record heads go up to twice the rate through a low-pass of
// their own that stops at half the sample rate (the README has the
// measurements).
//
// Together, up and down, the record heads' filters pass 17 kHz within
// 0.1 dB and 18 kHz within 0.6 dB at 44.1 kHz (19 kHz within 0.1 dB and
// 20 kHz within 1.2 dB at 48 kHz).
namespace OversamplingFilters
{
// The record heads, sample rate to twice it: 55 taps, passing up to 0.4 of
// the sample rate and stopping from 0.5 of it on, 56 dB down. Both phases
// are symmetric: `recordToEven` gives the points halfway between input
// samples from 28 input samples (14 mirrored pairs, outermost first),
// `recordToOdd` the samples themselves from 27 (13 pairs, outermost first,
// then the centre tap). Each phase sums to exactly 1.
inline constexpr int recordToEvenPairs = 14;
inline constexpr float recordToEven[recordToEvenPairs] = {
    -0.00311018342f, 0.00118326732f, 0.0046973701f, -0.00645936761f, 0.0135832437f, -0.0179142873f, 0.0227158092f,
    -0.0225534719f, 0.0172997236f, -0.00243306223f, -0.0250890571f, 0.0748139772f, -0.177416609f, 0.620682648f
};

inline constexpr int recordToOddPairs = 13;
inline constexpr float recordToOdd[recordToOddPairs + 1] = {
    -0.0038370593f, 0.00741784686f, -0.00529373548f, 0.00654934016f, -0.00152844055f, -0.00473074381f, 0.0166124475f,
    -0.0310357985f, 0.0489404376f, -0.0673813873f, 0.0852504992f, -0.0997369508f, 0.109463148f, 0.878620794f
};

// The spring lines, sample rate to twice it: 23 taps, half-band, passing up
// to 0.38 of the sample rate and stopping from 0.62 of it on.
inline constexpr int interpolateTo2xPairs = 6;
inline constexpr float interpolateTo2x[interpolateTo2xPairs] = {
    0.631373528f, -0.189296762f, 0.0912118427f, -0.0458846264f, 0.0212274312f, -0.00863141338f
};

// Twice the sample rate back to it: 43 taps, half-band, passing up to 0.43
// of the sample rate and stopping from 0.57 of it on, 50 dB down.
inline constexpr int decimateFrom2xPairs = 11;
inline constexpr float decimateFrom2x[decimateFrom2xPairs] = {
    0.315991595f, -0.101861361f, 0.0571150885f, -0.0367977003f, 0.0248530515f, -0.0169476736f,
    0.0114056146f, -0.00745165385f, 0.00463388367f, -0.00268094747f, 0.00174010279f
};

// Twice the sample rate to four times it: 7 taps, half-band.
inline constexpr int interpolateTo4xPairs = 2;
inline constexpr float interpolateTo4x[interpolateTo4xPairs] = { 0.585409316f, -0.0854093164f };

// Four times the sample rate back to twice it: 11 taps, half-band.
inline constexpr int decimateFrom4xPairs = 3;
inline constexpr float decimateFrom4x[decimateFrom4xPairs] = { 0.298371719f, -0.0580652871f, 0.00969356807f };
} // namespace OversamplingFilters
