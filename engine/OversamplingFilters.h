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
// repeat; so the record heads go up to twice the rate, and back, through a
// low-pass of their own that stops at half the sample rate
// (docs/design/drive-quality.md has the measurements).
namespace OversamplingFilters
{
// The record heads' edges, between the sample rate and twice it, both ways:
// 65 taps at twice the rate, passing up to 0.405 of the sample rate within
// 0.09 dB and stopping from 0.5 of it on, 66 dB down. Symmetric: the 33
// taps up to the centre (the last), the rest mirrored. Sums to exactly 1;
// interpolating takes them doubled, which makes up for the zeros stuffed
// between the input samples.
inline constexpr int recordEdgeTaps = 65;
inline constexpr float recordEdge[recordEdgeTaps / 2 + 1] = {
    -0.000416740717f, -0.00167346234f, -0.0014568452f, 0.000560866145f, 0.00198731734f, 2.38277189e-05f,
    -0.00277217198f, -0.00124464114f, 0.00330534042f, 0.00312071899f, -0.00316532468f, -0.00550517393f,
    0.00195352104f, 0.00806379784f, 0.000679120014f, -0.0102492021f, -0.00493542384f, 0.0113340439f,
    0.0108136972f, -0.0104425568f, -0.0180693455f, 0.00655765785f, 0.0262048412f, 0.00156442611f,
    -0.0345184878f, -0.0158375669f, 0.0421913825f, 0.0406051315f, -0.0484011732f, -0.0917167887f,
    0.0524453185f, 0.314718962f, 0.448549867f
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

// The record heads, four times the sample rate to eight times it: 7 taps,
// half-band, as an interpolator takes them (doubled).
inline constexpr int halfBand7Pairs = 2;
inline constexpr float halfBand7[halfBand7Pairs] = { 0.585409316f, -0.0854093164f };

// The record heads between twice the sample rate and four times it, both
// ways, and from eight times back to four: 11 taps, half-band, as a
// decimator takes them (interpolating takes them doubled).
inline constexpr int halfBand11Pairs = 3;
inline constexpr float halfBand11[halfBand11Pairs] = { 0.298371719f, -0.0580652871f, 0.00969356807f };
} // namespace OversamplingFilters
