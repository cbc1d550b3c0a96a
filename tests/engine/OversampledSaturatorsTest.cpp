// The "HQ" saturators' output, bit for bit: a fixed driven signal through
// each saturator, cut into calls of many lengths (single frames as the
// frame-by-frame loop makes them, short and long stretches, stretches longer
// than one call takes), always gives the same bits, and those are the bits
// the fold-back and character measurements in the README were made with.
// A faster way of filtering must keep every sum in the same order; this
// catches one that does not.

#include "engine/OversampledSaturators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int frames = 9600;

// A sweep from 50 Hz to 20 kHz (at 48 kHz) driven well into saturation, with
// a little noise from a fixed integer generator and a stretch of silence:
// the same floats on every machine.
std::vector<float> drivenSignal()
{
    std::vector<float> signal ((size_t) frames);
    uint32_t noise = 12345;
    double phase = 0.0;

    for (int i = 0; i < frames; ++i)
    {
        const double hz = 50.0 * std::pow (400.0, (double) i / frames);
        phase += hz / 48000.0;
        noise = noise * 1664525u + 1013904223u;
        const double fromNoise = ((double) (noise >> 8) / (double) (1u << 24) - 0.5) * 0.5;
        const bool silent = i >= 6000 && i < 6400;
        signal[(size_t) i] = silent ? 0.0f : (float) (2.5 * std::sin (6.283185307179586 * phase) + fromNoise);
    }

    return signal;
}

uint64_t hashOf (const std::vector<float>& values)
{
    uint64_t hash = 0xcbf29ce484222325ull;

    for (const float value : values)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 0x100000001b3ull;
    }

    return hash;
}

using Saturate = void (OversampledSaturators::*) (int, float*, int) noexcept;

struct Saturator
{
    const char* name;
    Saturate saturate;
    uint64_t expectedHash;
};

const Saturator saturators[] = {
    { "record head", &OversampledSaturators::saturateRecord, 0x2f52efa099c77837ull },
    { "spring line A", &OversampledSaturators::saturateLineA, 0x48d5541b17508892ull },
    { "spring line B", &OversampledSaturators::saturateLineB, 0x48d5541b17508892ull },
};

// Call lengths, taken in turn until the signal is used up.
const std::vector<int> callPatterns[] = {
    { 1 },
    { 128 },
    { 37 },
    { 300 },
    { 64, 1, 127, 15, 200, 3, 16, 17, 129 },
};

// Channel 0 takes the signal, channel 1 its negative, in alternate calls;
// returns channel 0's output and checks that channel 1's is its exact
// negative (the saturators are odd), which shows the channels apart.
std::vector<float> saturateInCalls (const Saturator& saturator, const std::vector<float>& signal, const std::vector<int>& pattern)
{
    auto state = std::make_unique<OversampledSaturators>();
    std::vector<float> left = signal;
    std::vector<float> right ((size_t) frames);

    for (int i = 0; i < frames; ++i)
        right[(size_t) i] = -signal[(size_t) i];

    for (int done = 0, call = 0; done < frames; ++call)
    {
        const int count = std::min (pattern[(size_t) call % pattern.size()], frames - done);
        ((*state).*saturator.saturate) (0, left.data() + done, count);
        ((*state).*saturator.saturate) (1, right.data() + done, count);
        done += count;
    }

    for (int i = 0; i < frames; ++i)
        EXPECT_EQ (right[(size_t) i], -left[(size_t) i]) << saturator.name << ", frame " << i;

    return left;
}
} // namespace

TEST (OversampledSaturators, GiveTheSameBitsHoweverTheFramesAreCut)
{
    const auto signal = drivenSignal();

    for (const auto& saturator : saturators)
    {
        for (const auto& pattern : callPatterns)
        {
            const auto output = saturateInCalls (saturator, signal, pattern);
            EXPECT_EQ (hashOf (output), saturator.expectedHash)
                << saturator.name << ", calls of " << pattern.front() << " frames first, hash 0x" << std::hex << hashOf (output);
        }
    }
}
