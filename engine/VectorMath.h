#pragma once

#include <sleef.h>
#include <xmmintrin.h>

// Batched tanh and sine for the audio loop, from SLEEF's 1-ulp routines.
// They return what tanhf and sinf return up to float rounding, and tanh keeps
// tanh(0) = 0, tanh(-x) = -tanh(x) and |tanh(x)| <= 1, so silence stays
// exactly silent and a saturator stays bounded.
namespace VectorMath
{
struct Float4
{
    alignas (16) float lane[4] {};
};

struct Float8
{
    alignas (32) float lane[8] {};
};

inline void tanh4 (Float4& values) noexcept
{
    _mm_store_ps (values.lane, Sleef_tanhf4_u10 (_mm_load_ps (values.lane)));
}

// Eight lanes in one 256-bit evaluation on processors with AVX2 and FMA,
// otherwise as two four-lane evaluations; the results agree to float rounding.
void tanh8 (Float8& values) noexcept;

// sin(2 pi x phase) for `count` phases, eight (or four without AVX2) at a
// time; `count` may be any size, the arrays must hold it rounded up to a
// multiple of eight.
void sinOfPhases (const float* phases, float* sines, int count) noexcept;
}
