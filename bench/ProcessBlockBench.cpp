// Cost of processBlock on noise, reported as nanoseconds per frame (a stereo
// frame, or a mono one for the mono case) and as a multiple of real time:
// default parameters and "06 - Infinite Orchard" at 48 kHz with 512-frame
// stereo blocks, then the defaults in mono, at 44.1 and 96 kHz, and with host
// blocks of 32, 64, 100 and 4096 frames; the same with the "HQ" tape drive
// quality (the names ending in HQ).

#include "plugin/LoopwrightAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "state/FactoryPresets.h"
#include "tests/support/ProcessorTestUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace
{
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

// The same settings with the "HQ" drive quality.
Settings inHq (Settings settings)
{
    settings.emplace_back (ParameterIds::driveQuality, 1.0f);
    return settings;
}

const Settings defaultsHq = inHq ({});
const Settings infiniteOrchardHq = inHq (infiniteOrchard);

// How the host runs the processor.
struct HostSetup
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
};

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

void runProcessBlock (benchmark::State& state, const Settings& settings, HostSetup host)
{
    LoopwrightAudioProcessor processor;
    setParameters (processor, settings);

    if (host.channels == 1)
    {
        const juce::AudioChannelSet mono = juce::AudioChannelSet::mono();
        processor.setBusesLayout ({ { mono }, { mono } });
    }

    processor.prepareToPlay (host.sampleRate, host.blockSize);

    // At least 32768 frames of source, so the loop sees varied material.
    juce::AudioBuffer<float> source (host.channels, std::max (host.blockSize * 64, 32768));
    fillWithNoise (source);
    juce::AudioBuffer<float> block (host.channels, host.blockSize);
    juce::MidiBuffer midi;
    int offset = 0;
    const double cpuStart = threadCpuSeconds();

    for (auto _ : state)
    {
        // Copying a fresh block costs well under 1 % of processing it.
        for (int ch = 0; ch < host.channels; ++ch)
            block.copyFrom (ch, 0, source, ch, offset, host.blockSize);
        offset = (offset + host.blockSize) % (source.getNumSamples() - host.blockSize + 1);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // Counted on this thread's CPU clock, so other processes sharing the
    // machine do not inflate the figures.
    const double cpuSeconds = threadCpuSeconds() - cpuStart;
    const double frames = (double) state.iterations() * host.blockSize;
    state.counters["ns_per_frame"] = cpuSeconds * 1.0e9 / frames;
    state.counters["x_realtime"] = frames / host.sampleRate / cpuSeconds;
}

void BM_ProcessBlockDefaults (benchmark::State& state)          { runProcessBlock (state, {}, {}); }
void BM_ProcessBlockInfiniteOrchard (benchmark::State& state)   { runProcessBlock (state, infiniteOrchard, {}); }
void BM_ProcessBlockMono (benchmark::State& state)              { runProcessBlock (state, {}, { 48000.0, 512, 1 }); }
void BM_ProcessBlockAt44k1 (benchmark::State& state)            { runProcessBlock (state, {}, { 44100.0, 512, 2 }); }
void BM_ProcessBlockAt96k (benchmark::State& state)             { runProcessBlock (state, {}, { 96000.0, 512, 2 }); }

// Host block size in frames as the benchmark's argument.
void BM_ProcessBlockHostBlock (benchmark::State& state)
{
    runProcessBlock (state, {}, { 48000.0, (int) state.range (0), 2 });
}

void BM_ProcessBlockDefaultsHQ (benchmark::State& state)          { runProcessBlock (state, defaultsHq, {}); }
void BM_ProcessBlockInfiniteOrchardHQ (benchmark::State& state)   { runProcessBlock (state, infiniteOrchardHq, {}); }
void BM_ProcessBlockMonoHQ (benchmark::State& state)              { runProcessBlock (state, defaultsHq, { 48000.0, 512, 1 }); }
void BM_ProcessBlockAt44k1HQ (benchmark::State& state)            { runProcessBlock (state, defaultsHq, { 44100.0, 512, 2 }); }
void BM_ProcessBlockAt96kHQ (benchmark::State& state)             { runProcessBlock (state, defaultsHq, { 96000.0, 512, 2 }); }

void BM_ProcessBlockHostBlockHQ (benchmark::State& state)
{
    runProcessBlock (state, defaultsHq, { 48000.0, (int) state.range (0), 2 });
}
} // namespace

BENCHMARK (BM_ProcessBlockDefaults)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockInfiniteOrchard)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockMono)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockAt44k1)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockAt96k)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockHostBlock)->Arg (32)->Arg (64)->Arg (100)->Arg (4096)->Unit (benchmark::kMicrosecond)->MinTime (2.0);

BENCHMARK (BM_ProcessBlockDefaultsHQ)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockInfiniteOrchardHQ)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockMonoHQ)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockAt44k1HQ)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockAt96kHQ)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockHostBlockHQ)->Arg (32)->Arg (64)->Arg (100)->Arg (4096)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
