// Cost of processBlock at 48 kHz with 512-frame stereo blocks, reported as
// nanoseconds per stereo frame and as a multiple of real time.

#include "engine/LoopwrightAudioProcessor.h"
#include "engine/ParameterIds.h"
#include "state/FactoryPresets.h"
#include "tests/support/ProcessorTestUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Settings = std::vector<std::pair<const char*, float>>;

// A factory patch's values set by hand on the parameters (no patch file).
Settings factoryPatch (const char* name)
{
    const auto named = std::find_if (FactoryPresets::names.begin(), FactoryPresets::names.end(),
                                     [name] (const char* candidate) { return juce::String (candidate) == name; });
    const auto index = (size_t) (named - FactoryPresets::names.begin());
    Settings settings { { ParameterIds::hold, 0.0f } };

    for (const auto& row : FactoryPresets::parameterRows)
        settings.emplace_back (row.parameterId, row.values.at (index));

    return settings;
}

const Settings infiniteOrchard = factoryPatch ("06 - Infinite Orchard");

void setParameters (LoopwrightAudioProcessor& processor, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        ProcessorTestUtils::setParameter (processor, id, value);
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// Noise at -12 dBFS, so every saturator works on real signal.
void fillWithNoise (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (7);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 0.25f);
}

void runProcessBlock (benchmark::State& state, const Settings& settings)
{
    LoopwrightAudioProcessor processor;
    setParameters (processor, settings);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize * 64);
    fillWithNoise (source);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int offset = 0;
    const double cpuStart = threadCpuSeconds();

    for (auto _ : state)
    {
        // Copying a fresh block costs well under 1 % of processing it.
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, offset, blockSize);
        offset = (offset + blockSize) % source.getNumSamples();

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // Counted on this thread's CPU clock, so other processes sharing the
    // machine do not inflate the figures.
    const double cpuSeconds = threadCpuSeconds() - cpuStart;
    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = cpuSeconds * 1.0e9 / frames;
    state.counters["x_realtime"] = frames / sampleRate / cpuSeconds;
}

void BM_ProcessBlockDefaults (benchmark::State& state)          { runProcessBlock (state, {}); }
void BM_ProcessBlockInfiniteOrchard (benchmark::State& state)   { runProcessBlock (state, infiniteOrchard); }
} // namespace

BENCHMARK (BM_ProcessBlockDefaults)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockInfiniteOrchard)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
