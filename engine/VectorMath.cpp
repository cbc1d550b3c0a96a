#include "engine/VectorMath.h"

#include <immintrin.h>

// sleef.h declares its 256-bit routines only when the including file is built
// for AVX; this one is called only from code compiled for AVX2 below, after
// the processor has been checked for it.
extern "C" __attribute__ ((target ("avx2,fma"))) __m256 Sleef_tanhf8_u10avx2 (__m256);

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

Tanh8Function chooseTanh8() noexcept
{
    __builtin_cpu_init();
    const bool hasAvx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    return hasAvx2 ? tanh8WithAvx2 : tanh8WithSse;
}
} // namespace

void VectorMath::tanh8 (Float8& values) noexcept
{
    static const Tanh8Function tanh8Function = chooseTanh8();
    tanh8Function (values.lane);
}
