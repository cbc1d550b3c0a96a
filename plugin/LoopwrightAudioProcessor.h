#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Engine.h"
#include "parameters/TapeSync.h"
#include "state/PresetLibrary.h"
#include "state/StateStore.h"

#include <atomic>

// The plug-in shell: the juce::AudioProcessor the hosts and the desktop
// application see. It owns the parameters and the state tree, reads the
// parameters once per block and hands them to the audio engine, meters the
// engine's peaks, and hands the patch functions to the patch library.
class LoopwrightAudioProcessor : public juce::AudioProcessor
{
public:
    LoopwrightAudioProcessor();
    ~LoopwrightAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    // A host's reset (the VST3 wrapper's setProcessing (false), the LV2
    // entry's activate): starts again from silence as prepareToPlay does,
    // without allocating. Like prepareToPlay, never called during a block.
    void reset() override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    // The host's bypass switch (the VST3's "Bypass", the LV2's "Enabled"
    // port). The wrappers provide the switch themselves, as
    // getBypassParameter stays null, and call this instead of processBlock
    // while it is on: bypass with trails (Engine::setBypassed). The desktop
    // application has no bypass.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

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

    // State blob and root properties (StateDocument.cpp).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::String getCurrentPresetName() const;

    // Replaces the state with the saved state in `file` (the blob as the
    // desktop application's "Save current state..." writes it); otherwise
    // leaves the state alone and says why in one line.
    juce::Result loadStateFile (const juce::File& file);

    // The panel's root properties of the state tree ("presetName", the reel
    // and head offsets, "showHelperMessages"). The editor reads and writes
    // them only through these two calls, never through `parameters.state`,
    // so the state tree has one guarded way in (StateStore). Writes carry no
    // undo; a number that is not a finite single-precision number is never
    // written.
    //
    // Every call here and in the patch library may run on any thread while
    // a host restores a state on another. A parameter listener must not call
    // setPanelProperty or the patch functions (reading, getPanelProperty and
    // getCurrentPresetName, is fine): see StateStore.
    juce::var getPanelProperty (const juce::Identifier& key, const juce::var& defaultValue) const;
    void setPanelProperty (const juce::Identifier& key, const juce::var& value);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Patch library (state/PresetLibrary.h), which these hand over to.
    // Patches are the state tree as XML files in a per-user folder; the
    // panel calls these on the message thread, the tools on their only one.
    using PresetSaveResult = PresetLibrary::SaveResult;

    juce::File getPresetDirectory() const;
    juce::File getLegacyPresetDirectory() const;
    juce::Array<juce::File> getPresetFiles() const;
    // The listed patch file whose name (without extension) is exactly
    // `presetName`, or File() when there is none.
    juce::File findPresetFile (const juce::String& presetName) const;
    void ensureFactoryPresets();
    // Replaces the state with the patch in `file`; otherwise the result says
    // why it is not a patch.
    juce::Result loadPresetFile (const juce::File& file);
    // Writes the current state as a patch named from the text typed by the user.
    PresetSaveResult savePresetNamed (const juce::String& typedName);

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The tempo the note values of Tape Sync are measured in, in beats per
    // minute. The host's play head sets it at every block that reports a
    // usable tempo; without one the last known tempo stays, 120 at first.
    // setTempo gives one where there is no host (the desktop application's
    // own tempo, the renderer's --tempo); a host's next report replaces it.
    // Either call may come from any thread; a tempo that is not finite and
    // above 0 is ignored.
    void setTempo (double beatsPerMinute) noexcept;
    double getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }

    // True between a successful prepareToPlay and releaseResources.
    bool isPrepared() const noexcept { return engine.isPrepared(); }

    juce::AudioProcessorValueTreeState parameters;

private:
    StateStore stateStore { parameters };
    PresetLibrary presetLibrary { stateStore };

    // The block's parameters from their raw values; a value that is not a
    // finite number (a host can set a NaN) plays as the parameter's default.
    EngineParameters readEngineParameters() const noexcept;
    LiveDeckValues readLiveDeckValues() const noexcept;

    // One host block through the engine, bypassed or not.
    void process (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;

    // Takes the host's tempo when its play head reports a usable one; once
    // per block, on the audio thread.
    void followHostTempo() noexcept;

    // Once per host block, however many chunks the engine took.
    void updateMeters (int numSamples, const Engine::Peaks& blockPeaks) noexcept;

    // The meters at rest and the panel's brake and pluck let go, as every
    // start from silence leaves them.
    void restartMetersAndDeck() noexcept;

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
    std::atomic<float>* delaySyncParam = nullptr;
    std::atomic<float>* driveQualityParam = nullptr;

    std::atomic<double> tempo { TapeSync::defaultTempo };
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread reads the tempo without a lock");

    // The tape loop and the spring tank with all their buffers and states.
    Engine engine;

public:
    // Meter levels: linear peak amplitude with a 0.32 s release, written by
    // the audio thread once per block, read by the editor.
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevel { 0.0f };

    // Live deck values written by the editor, read once per block.
    std::atomic<float> tapeBrakeAmount { 0.0f };
    std::atomic<float> tapePluckTarget { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopwrightAudioProcessor)
};
