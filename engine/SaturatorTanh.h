#pragma once

// The tanh the saturators use, written once for GCC vector types of any
// width (and for plain floats where it makes sense), so that the SSE2, AVX2
// and AVX-512 builds in VectorMath.cpp run the same operations in the same
// order and agree bit for bit. Only VectorMath.cpp includes this file.
//
// For |x| >= 0.25: tanh |x| = 1 - 2 / (e + 1) with e = exp (2 |x|) = 2^k x 2^f,
// k the integer part of 2 |x| log2 (e) and 2^f a degree-5 polynomial with
// positive coefficients on [0, 1). For |x| < 0.25 an odd polynomial keeps
// small signals accurate relative to their size. The sign of x is put back
// at the end.
//
// Every step is a correctly rounded float operation that never decreases in
// its argument (Horner with positive coefficients on a positive argument,
// an exponent shift, 1 + e, 2 / that, 1 - that), so the result never
// decreases as x grows; the two pieces meet without a step down, because the
// upper piece is held at or above the lower piece's last value. The result
// is exactly odd, tanh (0) = 0, |tanh| <= 1 for every float (a NaN reads as
// +-1, so it can never reach the tape or the springs), and it is within
// 1.3e-7 of the exact value. The build of this file must not fuse a multiply
// and an add into one rounding (see CMakeLists.txt): that would break the
// agreement between the instruction sets.
namespace SaturatorTanh
{
// Below this |x| the odd polynomial is used.
inline constexpr float smallLimit = 0.25f;

// Larger |x| are held here, which keeps 2^k inside the float range; the
// result already rounds to 1 from |x| = 9.01 on, as tanh does.
inline constexpr float saturationLimit = 10.0f;

inline constexpr float twoOverLn2 = 2.8853900817779268f;   // 2 log2 (e)

// 2^f on [0, 1), relative error 1.1e-7 (Chebyshev fit).
inline constexpr float exp2Coefficients[] = { 0.9999998983500242f, 0.69315448966323402f, 0.24014181820142738f,
                                              0.055860337077284896f, 0.0089495904232952357f, 0.0018937540582203076f };

// (tanh (x) / x - 1) / x^2 as a polynomial in x^2 on [0, 0.25^2], so that
// tanh (x) = x + x (x^2 q (x^2)) with a relative error of 1e-8.
inline constexpr float smallCoefficients[] = { -0.33333317264575229f, 0.13328699018679059f, -0.051974943096543394f };

// tanh of a non-negative |x| below smallLimit (Floats: float or a float vector).
template <typename Floats>
__attribute__ ((always_inline)) constexpr Floats smallTanh (Floats a) noexcept
{
    const Floats s = a * a;
    Floats q = smallCoefficients[1] + s * smallCoefficients[2];
    q = smallCoefficients[0] + s * q;
    return a + a * (s * q);
}

// The small piece's value at the largest float below smallLimit: the floor
// of the upper piece, so the two meet without a step down.
inline constexpr float smallPieceTop = smallTanh (0x1.fffffep-3f);

template <typename Floats>
__attribute__ ((always_inline)) inline Floats broadcast (float value) noexcept
{
    return Floats {} + value;
}

// tanh of every lane. Floats is a GCC vector of floats, Ints the vector of
// 32-bit integers of the same width.
template <typename Floats, typename Ints>
__attribute__ ((always_inline)) inline Floats evaluate (Floats x) noexcept
{
    constexpr int signBit = -2147483647 - 1;
    const Ints bits = (Ints) x;
    const Ints sign = bits & signBit;
    const Floats a = (Floats) (bits & ~signBit);

    // e = exp (2a) = 2^k x 2^f. A NaN fails the comparison and is held at the limit.
    const Floats limit = broadcast<Floats> (saturationLimit);
    const Floats t = (a < limit ? a : limit) * twoOverLn2;
    const Ints k = __builtin_convertvector (t, Ints);   // t >= 0, so truncation is the floor
    const Floats f = t - __builtin_convertvector (k, Floats);

    Floats p = broadcast<Floats> (exp2Coefficients[5]);
    for (int i = 4; i >= 0; --i)
        p = exp2Coefficients[i] + f * p;

    // 2^f is held at or below 2 x its value at 0, so stepping up to the next
    // k never steps the result down.
    const Floats pTop = broadcast<Floats> (2.0f * exp2Coefficients[0]);
    p = p < pTop ? p : pTop;
    const Floats e = (Floats) ((Ints) p + (k << 23));

    Floats large = 1.0f - 2.0f / (e + 1.0f);
    const Floats floor = broadcast<Floats> (smallPieceTop);
    large = large > floor ? large : floor;

    const Floats magnitude = a < smallLimit ? smallTanh (a) : large;
    return (Floats) ((Ints) magnitude | sign);
}
} // namespace SaturatorTanh
