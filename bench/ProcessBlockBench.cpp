// Cost of processBlock at 48 kHz with 512-frame stereo blocks, reported as
// nanoseconds per stereo frame and as a multiple of real time.

#include "engine/LoopwrightAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Settings = std::vector<std::pair<const char*, float>>;

// The factory patch "06 - Infinite Orchard", set by hand.
const Settings infiniteOrchard {
    { "delay", 28.0f }, { "feedback", 0.972f }, { "mix", 0.63f }, { "tone", 7200.0f }, { "drive", 0.16f },
    { "wow", 3.5f }, { "rate", 0.09f }, { "flutter", 0.42f }, { "lfoEnabled", 1.0f }, { "lfoTarget", 1.0f },
    { "lfoInvert", 0.0f }, { "tapeSpeed", 7.5f }, { "hold", 0.0f }, { "delayMode", 1.0f },
    { "reverbInput", 0.6f }, { "reverbRange", 1.0f }, { "reverbSize", 0.88f }, { "reverbDamping", 0.4f },
    { "reverbPreDelay", 45.0f }, { "reverbMix", 0.28f }, { "reverbEnabled", 1.0f }, { "reverbLevel", -3.0f },
};

void setParameters (LoopwrightAudioProcessor& processor, const Settings& settings)
{
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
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
