#include "engine/VectorMath.h"
#include "engine/EngineConstants.h"

// The vector kernels below are always inlined into functions built for their
// own instruction set, so no wide vector is ever passed across a call with
// another ABI; GCC's notes about such calls do not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/SaturatorTanh.h"

#include <immintrin.h>
#include <sleef.h>

#include <cstring>

// sleef.h declares its 256- and 512-bit routines only when the including file
// is built for AVX or AVX-512; these are called only from code compiled for
// those instruction sets below, after the processor has been checked for them.
extern "C" __attribute__ ((target ("avx2,fma"))) __m256 Sleef_sinf8_u10avx2 (__m256);
extern "C" __attribute__ ((target ("avx512f"))) __m512 Sleef_sinf16_u10avx512f (__m512);

namespace
{
using EngineConstants::twoPi;

// GCC vector types: the tanh kernel is written once on these, and each
// function below compiles it for its own instruction set.
using Floats4 = float __attribute__ ((vector_size (16)));
using Ints4 = int __attribute__ ((vector_size (16)));
using Floats8 = float __attribute__ ((vector_size (32)));
using Ints8 = int __attribute__ ((vector_size (32)));
using Floats16 = float __attribute__ ((vector_size (64)));
using Ints16 = int __attribute__ ((vector_size (64)));

// Runs `evaluate` over `count` floats in place, a whole vector at a time;
// the last partial vector goes through a zero-padded copy. Inlined into a
// function built for the vector's instruction set.
template <typename Floats, Floats (*evaluate) (Floats)>
__attribute__ ((always_inline)) inline void forEachVector (float* values, int count) noexcept
{
    constexpr int width = (int) (sizeof (Floats) / sizeof (float));
    int i = 0;

    for (; i + width <= count; i += width)
    {
        Floats v;
        std::memcpy (&v, values + i, sizeof v);
        v = evaluate (v);
        std::memcpy (values + i, &v, sizeof v);
    }

    if (i < count)
    {
        const auto bytes = (size_t) (count - i) * sizeof (float);
        Floats v {};
        std::memcpy (&v, values + i, bytes);
        v = evaluate (v);
        std::memcpy (values + i, &v, bytes);
    }
}

// sin (2 pi x phase) for `count` phases, the same way.
template <typename Floats, Floats (*sine) (Floats)>
__attribute__ ((always_inline)) inline void sinOfPhasesWith (const float* phases, float* sines, int count) noexcept
{
    constexpr int width = (int) (sizeof (Floats) / sizeof (float));
    int i = 0;

    for (; i + width <= count; i += width)
    {
        Floats v;
        std::memcpy (&v, phases + i, sizeof v);
        v = sine (v * twoPi);
        std::memcpy (sines + i, &v, sizeof v);
    }

    if (i < count)
    {
        const auto bytes = (size_t) (count - i) * sizeof (float);
        Floats v {};
        std::memcpy (&v, phases + i, bytes);
        v = sine (v * twoPi);
        std::memcpy (sines + i, &v, bytes);
    }
}

__attribute__ ((always_inline)) inline Floats4 tanh4Lanes (Floats4 v)     { return SaturatorTanh::evaluate<Floats4, Ints4> (v); }
__attribute__ ((always_inline)) inline Floats8 tanh8Lanes (Floats8 v)     { return SaturatorTanh::evaluate<Floats8, Ints8> (v); }
__attribute__ ((always_inline)) inline Floats16 tanh16Lanes (Floats16 v)  { return SaturatorTanh::evaluate<Floats16, Ints16> (v); }

__attribute__ ((always_inline)) inline Floats4 sin4Lanes (Floats4 v)    { return (Floats4) Sleef_sinf4_u10 ((__m128) v); }
// The wide SLEEF calls pass AVX registers. clang accepts that only in code
// built for the instruction set, so there the wrappers carry it; GCC inlines
// them into their per-instruction-set callers as they are.
#if defined(__clang__)
 #define WIDE_CALL_TARGET(instructionSet) __attribute__ ((target (instructionSet)))
#else
 #define WIDE_CALL_TARGET(instructionSet)
#endif

__attribute__ ((always_inline)) WIDE_CALL_TARGET ("avx2") inline Floats8 sin8Lanes (Floats8 v)  { return (Floats8) Sleef_sinf8_u10avx2 ((__m256) v); }
__attribute__ ((always_inline)) WIDE_CALL_TARGET ("avx512f") inline Floats16 sin16Lanes (Floats16 v) { return (Floats16) Sleef_sinf16_u10avx512f ((__m512) v); }

#undef WIDE_CALL_TARGET

void tanhWithSse2 (float* values, int count) noexcept
{
    forEachVector<Floats4, tanh4Lanes> (values, count);
}

__attribute__ ((target ("avx2"))) void tanhWithAvx2 (float* values, int count) noexcept
{
    forEachVector<Floats8, tanh8Lanes> (values, count);
}

__attribute__ ((target ("avx512f"))) void tanhWithAvx512 (float* values, int count) noexcept
{
    forEachVector<Floats16, tanh16Lanes> (values, count);
}

void sinWithSse2 (const float* phases, float* sines, int count) noexcept
{
    sinOfPhasesWith<Floats4, sin4Lanes> (phases, sines, count);
}

__attribute__ ((target ("avx2,fma"))) void sinWithAvx2 (const float* phases, float* sines, int count) noexcept
{
    sinOfPhasesWith<Floats8, sin8Lanes> (phases, sines, count);
}

__attribute__ ((target ("avx512f"))) void sinWithAvx512 (const float* phases, float* sines, int count) noexcept
{
    sinOfPhasesWith<Floats16, sin16Lanes> (phases, sines, count);
}

using TanhFunction = void (*) (float*, int) noexcept;
using SinFunction = void (*) (const float*, float*, int) noexcept;

bool supports (VectorMath::InstructionSet set) noexcept
{
    __builtin_cpu_init();

    switch (set)
    {
        case VectorMath::InstructionSet::avx512: return __builtin_cpu_supports ("avx512f");
        case VectorMath::InstructionSet::avx2:   return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case VectorMath::InstructionSet::sse2:   return true;
    }

    return false;
}

VectorMath::InstructionSet bestInstructionSet() noexcept
{
    using VectorMath::InstructionSet;
    return supports (InstructionSet::avx512) ? InstructionSet::avx512
         : supports (InstructionSet::avx2)   ? InstructionSet::avx2
                                             : InstructionSet::sse2;
}

TanhFunction tanhFor (VectorMath::InstructionSet set) noexcept
{
    switch (set)
    {
        case VectorMath::InstructionSet::avx512: return tanhWithAvx512;
        case VectorMath::InstructionSet::avx2:   return tanhWithAvx2;
        case VectorMath::InstructionSet::sse2:   return tanhWithSse2;
    }

    return tanhWithSse2;
}

SinFunction sinFor (VectorMath::InstructionSet set) noexcept
{
    switch (set)
    {
        case VectorMath::InstructionSet::avx512: return sinWithAvx512;
        case VectorMath::InstructionSet::avx2:   return sinWithAvx2;
        case VectorMath::InstructionSet::sse2:   return sinWithSse2;
    }

    return sinWithSse2;
}

// Chosen once when the program loads, not on first use: a function-local
// static would take the runtime's initialisation guard on the audio thread.
const VectorMath::InstructionSet activeSet = bestInstructionSet();
const TanhFunction tanhFunction = tanhFor (activeSet);
const SinFunction sinFunction = sinFor (activeSet);

// The frame loop's eight saturators fit one AVX2 vector.
const TanhFunction tanh8Function = supports (VectorMath::InstructionSet::avx2) ? tanhWithAvx2 : tanhWithSse2;
} // namespace

void VectorMath::tanh4 (Float4& values) noexcept
{
    tanhWithSse2 (values.lane, 4);
}

void VectorMath::tanh8 (Float8& values) noexcept
{
    tanh8Function (values.lane, 8);
}

void VectorMath::tanhInPlace (float* values, int count) noexcept
{
    tanhFunction (values, count);
}

void VectorMath::sinOfPhases (const float* phases, float* sines, int count) noexcept
{
    sinFunction (phases, sines, count);
}

VectorMath::InstructionSet VectorMath::activeInstructionSet() noexcept
{
    return activeSet;
}

bool VectorMath::canRun (InstructionSet set) noexcept
{
    return supports (set);
}

void VectorMath::tanhInPlaceWith (InstructionSet set, float* values, int count) noexcept
{
    tanhFor (set) (values, count);
}
