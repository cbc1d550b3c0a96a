#pragma once

// Batched tanh and sine for the audio loop. The instruction set (AVX-512,
// AVX2 or SSE2) is chosen once when the program loads.
//
// tanh is the saturators' own (SaturatorTanh.h): within 1.3e-7 of the exact
// value, exactly odd, tanh (0) = 0, |tanh| <= 1 and never decreasing, so
// silence stays exactly silent and a saturator stays bounded; every
// instruction set and every batch width gives the same result for the same
// input, bit for bit. The sine is SLEEF's 1-ulp routine.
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

void tanh4 (Float4& values) noexcept;
void tanh8 (Float8& values) noexcept;

// tanh of `count` values in place; any count.
void tanhInPlace (float* values, int count) noexcept;

// sin (2 pi x phase) for `count` phases; any count.
void sinOfPhases (const float* phases, float* sines, int count) noexcept;

// The instruction sets the routines are built for, and the one in use.
enum class InstructionSet { sse2, avx2, avx512 };

InstructionSet activeInstructionSet() noexcept;
bool canRun (InstructionSet) noexcept;

// tanhInPlace on a given instruction set (which must be able to run here),
// so tests can hold them against each other.
void tanhInPlaceWith (InstructionSet, float* values, int count) noexcept;
}
