#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/DelayRamp.h"
#include "engine/EngineLoop.h"
#include "engine/EngineParameters.h"
#include "engine/SpringStage.h"
#include "engine/TapeStage.h"
#include "state/PanelPropertyMirror.h"

#include <array>
#include <atomic>

// The audio half of the product: owns the parameters, every audio buffer and
// filter state, and runs the tape stage followed by the spring stage.
class LoopwrightAudioProcessor : public juce::AudioProcessor
{
public:
    LoopwrightAudioProcessor();
    ~LoopwrightAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // State blob and root properties (state/).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::String getCurrentPresetName() const;

    // The panel's root properties of the state tree ("presetName", the reel
    // and head offsets, "showHelperMessages"). The editor reads and writes
    // them only through these two calls, never through `parameters.state`,
    // so the state tree has one guarded way in. Writes carry no undo; a
    // number that is not a finite single-precision number is never written.
    //
    // Every call here and in the patch library may run on any thread while
    // a host restores a state on another: reads come from a copy of the
    // root properties that the tree keeps up to date, and every replacement,
    // copy and write of the tree is serialised by one lock. That lock is
    // held while a restore notifies the parameters' listeners, so a
    // parameter listener must not call setPanelProperty or the patch
    // functions (reading, getPanelProperty and getCurrentPresetName, is fine).
    juce::var getPanelProperty (const juce::Identifier& key, const juce::var& defaultValue) const;
    void setPanelProperty (const juce::Identifier& key, const juce::var& value);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Patch library (state/PresetLibrary.cpp). Patches are the state tree as
    // XML files in a per-user folder; the panel calls these on the message
    // thread, the tools on their only one.
    enum class PresetSaveResult { success, missingName, saveFailed };

    juce::File getPresetDirectory() const;
    juce::File getLegacyPresetDirectory() const;
    juce::Array<juce::File> getPresetFiles() const;
    // The listed patch file whose name (without extension) is exactly
    // `presetName`, or File() when there is none.
    juce::File findPresetFile (const juce::String& presetName) const;
    void ensureFactoryPresets();
    // Replaces the state with the patch in `file`; false when it is not a patch.
    bool loadPresetFile (const juce::File& file);
    // Writes the current state as a patch named from the text typed by the user.
    PresetSaveResult savePresetNamed (const juce::String& typedName);

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // True between a successful prepareToPlay and releaseResources.
    bool isPrepared() const noexcept { return delayBufferLength > 0; }

    juce::AudioProcessorValueTreeState parameters;

private:
    friend struct ProcessorInternals;   // white-box access for tests and benchmarks

    // Serialises every replacement, copy and root-property write of the state
    // tree, from whichever thread the host or the panel calls (state/).
    juce::CriticalSection stateTreeLock;
    PanelPropertyMirror panelProperties { parameters.state };

    // The state tree with every value made safe to write, copied under the lock.
    juce::ValueTree copyStateForWriting();
    // Makes the values of `newState` safe and puts it in place under the lock.
    void replaceStateWith (juce::ValueTree newState);

    using StageSettings = EngineLoop::StageSettings;
    using Peaks = EngineLoop::Peaks;

    // How a chunk of frames is run: in batches wherever they can be (the
    // normal way), or one frame at a time throughout (kept callable so the
    // batches can be held against it).
    enum class Batching { whereverPossible, never };

    void processBlockWith (juce::AudioBuffer<float>& buffer, Batching batching) noexcept;

    EngineParameters readEngineParameters() const noexcept;

    // Computes the block's stage settings; starts the delay ramp towards the
    // block's delay and sets the tone filter's coefficient.
    StageSettings beginBlock (const EngineParameters& block) noexcept;

    // Runs the tape stage and then the spring stage in place on
    // [startSample, startSample + numSamples) of the host buffer, and returns
    // the chunk's input and output peaks. Frames go in windows of
    // RunLength::window: the window's playback positions first, then the one
    // place that decides whether its frames run in batches or one at a time.
    Peaks processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                        int numChannels, const StageSettings& stages, Batching batching) noexcept;

    template <int numChannels>
    Peaks processWindows (float* const* channels, int startSample, int numSamples, const StageSettings& stages,
                          Batching batching) noexcept;

    template <int numChannels>
    EngineLoop::Buffers<numChannels> loopBuffers (float* const* channels, int startSample) noexcept;

    EngineLoop::LoopState loadLoopState() const noexcept;
    void storeLoopState (const EngineLoop::LoopState& state) noexcept;

    // Once per host block, however many chunks it took.
    void updateMeters (int numSamples, const Peaks& blockPeaks) noexcept;

    std::atomic<float>* delayParam = nullptr;
    std::atomic<float>* feedbackParam = nullptr;
    std::atomic<float>* mixParam = nullptr;
    std::atomic<float>* toneParam = nullptr;
    std::atomic<float>* driveParam = nullptr;
    std::atomic<float>* wowParam = nullptr;
    std::atomic<float>* rateParam = nullptr;
    std::atomic<float>* flutterParam = nullptr;
    std::atomic<float>* lfoEnabledParam = nullptr;
    std::atomic<float>* lfoTargetParam = nullptr;
    std::atomic<float>* lfoInvertParam = nullptr;
    std::atomic<float>* tapeSpeedParam = nullptr;
    std::atomic<float>* holdParam = nullptr;
    std::atomic<float>* reverbInputParam = nullptr;
    std::atomic<float>* reverbRangeParam = nullptr;
    std::atomic<float>* reverbSizeParam = nullptr;
    std::atomic<float>* reverbDampingParam = nullptr;
    std::atomic<float>* reverbPreDelayParam = nullptr;
    std::atomic<float>* reverbMixParam = nullptr;
    std::atomic<float>* reverbEnabledParam = nullptr;
    std::atomic<float>* reverbLevelParam = nullptr;

    juce::AudioBuffer<float> delayBuffer;
    juce::AudioBuffer<float> preDelayBuffer;
    juce::AudioBuffer<float> tankBuffer;
    juce::AudioBuffer<float> springLineA;
    juce::AudioBuffer<float> springLineB;

    std::array<float, 2> toneState {};
    std::array<float, 2> exciteFilterState {};
    std::array<float, 2> springDampA {};
    std::array<float, 2> springDampB {};

    DelayRamp delaySamplesSmoothed;   // delay time in samples, ramped over 80 ms

    int delayWritePosition = 0;
    int delayBufferLength = 0;
    int preDelayWritePosition = 0;
    int springWritePositionA = 0;
    int springWritePositionB = 0;

    double currentSampleRate = 44100.0;
    float toneCoefficient = 1.0f;
    float wowPhase = 0.0f;
    float reelLfoPhase = 0.0f;

public:
    // Meter levels: linear peak amplitude with a 0.32 s release, written by
    // the audio thread once per block, read by the editor.
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevel { 0.0f };

    // Live deck values written by the editor, read once per block.
    std::atomic<float> tapeBrakeAmount { 0.0f };
    std::atomic<float> tapePluckTarget { 0.0f };

private:
    float tapePluckPosition = 0.0f;
    float tapePluckVelocity = 0.0f;

    // Working space of the batched loop; no allocation on the audio thread.
    RunScratch runScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopwrightAudioProcessor)
};
