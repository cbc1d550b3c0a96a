#pragma once

#include "engine/BypassCrossfade.h"
#include "engine/EngineLoop.h"
#include "engine/EngineParameters.h"
#include "engine/OversampledSaturators.h"
#include "engine/RunScratch.h"
#include "engine/SettingsGlide.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The audio engine: the tape loop (TapeStage.h) followed by the spring tank
// (SpringStage.h), run in place on a buffer of audio. It owns everything the
// two stages keep from block to block: the tape, the pre-delay ring, the two
// spring lines, the tank's scratch buffer, the loop state and the working
// space of the batched loop. It knows nothing of hosts or plug-ins: whoever
// drives it reads the parameters and the live deck values once per block and
// hands them over.
//
// prepare and release allocate and free, so they belong to the caller's
// set-up thread; process never allocates, locks or blocks and runs on the
// audio thread. The two never overlap.
class Engine
{
public:
    using Peaks = EngineLoop::Peaks;

    static constexpr int maxChannels = RunScratch::maxChannels;

    // Sizes every buffer for `sampleRate` and blocks of up to `maxBlock`
    // frames on `channels` channels (1 or 2), and starts from silence: every
    // buffer, filter, position and phase at 0, the plucked span at rest, and
    // the delay at the one `start` asks for, without a glide. A buffer whose
    // size is unchanged keeps its allocation. At a rate outside EngineLimits,
    // or when a buffer cannot be allocated, it prepares nothing and stays
    // released (isPrepared() is false), so audio passes through.
    void prepare (double sampleRate, int maxBlock, int channels, const EngineParameters& start);

    // Frees every buffer; until the next prepare, process passes audio
    // through untouched.
    void release() noexcept;

    // Starts again from silence as prepare does, without allocating: the
    // tape, the rings and the lines cleared, every filter, position and
    // phase at 0, the plucked span at rest and the delay at the one `start`
    // asks for. Only the stretch of tape written since it was last cleared
    // is cleared again, so a reset soon after another costs little. Does
    // nothing before prepare or after release. Never runs during process.
    void reset (const EngineParameters& start) noexcept;

    // Bypass with trails. While bypassed, process passes its input through at
    // unity and feeds the tape and the tank silence instead, so what they hold
    // rings out as it would after the input stopped (regeneration, hold and
    // modulation still act on it); the effect's output is added to the input.
    // Every switch crossfades over BypassCrossfade::fadeSeconds. Set before
    // each block; the first setting after prepare or reset is taken at once,
    // as there is nothing to fade from.
    void setBypassed (bool bypassed) noexcept { bypass.setBypassed (bypassed); }

    bool isPrepared() const noexcept { return delayBufferLength > 0; }

    // Runs the tape stage and then the spring stage in place on the buffer's
    // channels (as many as the engine was prepared for) and returns the
    // block's largest input and output magnitudes. A block longer than the
    // prepared maximum is processed in pieces of that size. Before prepare,
    // after release or with no channels the audio is left untouched and the
    // peaks are 0.
    Peaks process (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters, LiveDeckValues deck) noexcept;

    // As process, with every frame run one at a time: the reference the
    // batches are held against. The output is the same.
    Peaks processFrameByFrame (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters,
                               LiveDeckValues deck) noexcept;

    // What the engine holds, for tests and for looking inside.
    double getSampleRate() const noexcept                               { return currentSampleRate; }
    const juce::AudioBuffer<float>& getDelayBuffer() const noexcept     { return delayBuffer; }
    const juce::AudioBuffer<float>& getPreDelayBuffer() const noexcept  { return preDelayBuffer; }
    const juce::AudioBuffer<float>& getTankBuffer() const noexcept      { return tankBuffer; }
    const juce::AudioBuffer<float>& getSpringLineA() const noexcept     { return springLineA; }
    const juce::AudioBuffer<float>& getSpringLineB() const noexcept     { return springLineB; }
    const EngineLoop::LoopState& getLoopState() const noexcept          { return loop; }

private:
    using StageSettings = EngineLoop::StageSettings;

    // How a chunk of frames is run: in batches wherever they can be (the
    // normal way), or one frame at a time throughout.
    enum class Batching { whereverPossible, never };

    Peaks processWith (juce::AudioBuffer<float>& buffer, const EngineParameters& parameters, LiveDeckValues deck,
                       Batching batching) noexcept;

    // Computes the block's stage settings, hands them to the settings'
    // glide and starts the delay ramp towards the block's delay.
    void beginBlock (const EngineParameters& parameters, const LiveDeckValues& deck) noexcept;

    // Runs both stages in place on [startSample, startSample + numSamples)
    // of the buffer and returns the chunk's peaks. Frames go in windows of
    // RunLength::window: the window's playback positions first, then the one
    // place that decides whether its frames run in batches or one at a time.
    // While the settings glide, every frame runs alone with its own.
    Peaks processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels,
                        Batching batching) noexcept;

    template <int numChannels>
    Peaks processWindows (float* const* channels, int startSample, int numSamples, Batching batching) noexcept;

    // `count` frames of a glide from chunk frame `firstFrame`, each with the
    // settings the glide gives it.
    template <int numChannels>
    Peaks processGlide (const EngineLoop::Buffers<numChannels>& buffers, int firstFrame, int count) noexcept;

    template <int numChannels>
    EngineLoop::Buffers<numChannels> loopBuffers (float* const* channels, int startSample) noexcept;

    // processChunk while bypassed or fading (EngineBypass.cpp): the input
    // goes to the output through the crossfade's dry share and into the
    // effect through its effect share.
    Peaks processChunkWithTrails (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels,
                                  Batching batching) noexcept;

    // Everything prepare and reset start from, once the buffers are clear.
    void startFromSilence (const EngineParameters& start) noexcept;

    juce::AudioBuffer<float> delayBuffer;      // the tape loop
    juce::AudioBuffer<float> preDelayBuffer;   // the tank's pre-delay ring
    juce::AudioBuffer<float> tankBuffer;       // one block of tank signal
    juce::AudioBuffer<float> springLineA;
    juce::AudioBuffer<float> springLineB;

    juce::AudioBuffer<float> dryInput;         // one block of the host's input, while bypassed or fading
    juce::AudioBuffer<float> effectGains;      // the crossfade's effect share for each frame of that block

    int delayBufferLength = 0;                 // samples per channel of the tape; 0 when not prepared
    int tapeFramesWritten = 0;                 // frames of tape written since it was cleared, at most its length
    double currentSampleRate = 44100.0;

    BypassCrossfade bypass;

    EngineLoop::LoopState loop;

    // The stage settings in force, and their way from one block's to the next's.
    SettingsGlide glide;

    // Working space of the batched loop; no allocation on the audio thread.
    RunScratch runScratch;

    // The filter lines of the "HQ" saturators.
    OversampledSaturators oversampledSaturators;
};
