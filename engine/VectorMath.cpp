#include "engine/VectorMath.h"
#include "engine/EngineConstants.h"

#include <immintrin.h>

// sleef.h declares its 256-bit routines only when the including file is built
// for AVX; this one is called only from code compiled for AVX2 below, after
// the processor has been checked for it.
extern "C" __attribute__ ((target ("avx2,fma"))) __m256 Sleef_tanhf8_u10avx2 (__m256);
extern "C" __attribute__ ((target ("avx2,fma"))) __m256 Sleef_sinf8_u10avx2 (__m256);

namespace
{
using Tanh8Function = void (*) (float*) noexcept;

__attribute__ ((target ("avx2,fma"))) void tanh8WithAvx2 (float* lanes) noexcept
{
    _mm256_store_ps (lanes, Sleef_tanhf8_u10avx2 (_mm256_load_ps (lanes)));
}

void tanh8WithSse (float* lanes) noexcept
{
    _mm_store_ps (lanes, Sleef_tanhf4_u10 (_mm_load_ps (lanes)));
    _mm_store_ps (lanes + 4, Sleef_tanhf4_u10 (_mm_load_ps (lanes + 4)));
}

using SinFunction = void (*) (const float*, float*, int) noexcept;
using EngineConstants::twoPi;

__attribute__ ((target ("avx2,fma"))) void sinOfPhasesWithAvx2 (const float* phases, float* sines, int count) noexcept
{
    for (int i = 0; i < count; i += 8)
        _mm256_storeu_ps (sines + i, Sleef_sinf8_u10avx2 (_mm256_mul_ps (_mm256_set1_ps (twoPi), _mm256_loadu_ps (phases + i))));
}

void sinOfPhasesWithSse (const float* phases, float* sines, int count) noexcept
{
    for (int i = 0; i < count; i += 4)
        _mm_storeu_ps (sines + i, Sleef_sinf4_u10 (_mm_mul_ps (_mm_set1_ps (twoPi), _mm_loadu_ps (phases + i))));
}

bool hasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

// Chosen once when the program loads, not on first use: a function-local
// static would take the runtime's initialisation guard on the audio thread.
const bool useAvx2 = hasAvx2();
const Tanh8Function tanh8Function = useAvx2 ? tanh8WithAvx2 : tanh8WithSse;
const SinFunction sinFunction = useAvx2 ? sinOfPhasesWithAvx2 : sinOfPhasesWithSse;
} // namespace

void VectorMath::tanh8 (Float8& values) noexcept
{
    tanh8Function (values.lane);
}

void VectorMath::sinOfPhases (const float* phases, float* sines, int count) noexcept
{
    sinFunction (phases, sines, count);
}
