/*
 * Implements the plug-in shell's audio side. The constructor builds the parameter tree from
 * createParameterLayout and caches one raw atomic pointer per parameter; readEngineParameters
 * turns those pointers into an EngineParameters snapshot once per block. Hosts call prepareToPlay,
 * then blocks, then releaseResources, and process does nothing until the engine reports itself
 * prepared. Each block first follows the host tempo, then passes the snapshot and the editor's
 * live deck values to the engine and feeds the resulting peaks to the meters. The meter and deck
 * atomics are shared with the editor and are zeroed on every prepare and reset.
 */
#include "plugin/LoopwrightAudioProcessor.h"

#include "parameters/ParameterDefaults.h"
#include "parameters/ParameterIds.h"

#include <cmath>

// Both buses default to stereo. `parameters` is fully built before the body runs, so each
// getRawParameterValue below finds its parameter.
LoopwrightAudioProcessor::LoopwrightAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    namespace id = ParameterIds;
    // The pointers are cached once so the audio thread reads each value without a lookup by ID.
    // They point into `parameters`, so they stay valid as long as this object lives.
    delayParam = parameters.getRawParameterValue (id::delay);
    feedbackParam = parameters.getRawParameterValue (id::feedback);
    mixParam = parameters.getRawParameterValue (id::mix);
    toneParam = parameters.getRawParameterValue (id::tone);
    driveParam = parameters.getRawParameterValue (id::drive);
    wowParam = parameters.getRawParameterValue (id::wow);
    rateParam = parameters.getRawParameterValue (id::rate);
    flutterParam = parameters.getRawParameterValue (id::flutter);
    lfoEnabledParam = parameters.getRawParameterValue (id::lfoEnabled);
    lfoTargetParam = parameters.getRawParameterValue (id::lfoTarget);
    lfoInvertParam = parameters.getRawParameterValue (id::lfoInvert);
    tapeSpeedParam = parameters.getRawParameterValue (id::tapeSpeed);
    holdParam = parameters.getRawParameterValue (id::hold);
    reverbInputParam = parameters.getRawParameterValue (id::reverbInput);
    reverbRangeParam = parameters.getRawParameterValue (id::reverbRange);
    reverbSizeParam = parameters.getRawParameterValue (id::reverbSize);
    reverbDampingParam = parameters.getRawParameterValue (id::reverbDamping);
    reverbPreDelayParam = parameters.getRawParameterValue (id::reverbPreDelay);
    reverbMixParam = parameters.getRawParameterValue (id::reverbMix);
    reverbEnabledParam = parameters.getRawParameterValue (id::reverbEnabled);
    reverbLevelParam = parameters.getRawParameterValue (id::reverbLevel);
    delaySyncParam = parameters.getRawParameterValue (id::delaySync);
    driveQualityParam = parameters.getRawParameterValue (id::driveQuality);
}

LoopwrightAudioProcessor::~LoopwrightAudioProcessor()
{
    // The qualified call binds to this class's own releaseResources, so the engine is released
    // before any member is destroyed.
    LoopwrightAudioProcessor::releaseResources();
}

const juce::String LoopwrightAudioProcessor::getName() const { return "Ombrevane"; }
// Equal to the Delay Time parameter's upper bound of 120 s.
double LoopwrightAudioProcessor::getTailLengthSeconds() const { return 120.0; }
bool LoopwrightAudioProcessor::acceptsMidi() const { return false; }
bool LoopwrightAudioProcessor::producesMidi() const { return false; }
bool LoopwrightAudioProcessor::isMidiEffect() const { return false; }
bool LoopwrightAudioProcessor::hasEditor() const { return true; }
// Only one fixed, unnamed program; patches go through the patch library instead.
int LoopwrightAudioProcessor::getNumPrograms() { return 1; }
int LoopwrightAudioProcessor::getCurrentProgram() { return 0; }
void LoopwrightAudioProcessor::setCurrentProgram (int) {}
const juce::String LoopwrightAudioProcessor::getProgramName (int) { return {}; }
void LoopwrightAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LoopwrightAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo on the main output.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // The input must match the output: mono/mono and stereo/stereo pass, but mono in with stereo
    // out is refused.
    return layouts.getMainInputChannelSet() == output;
}

void LoopwrightAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // All five buffers always have two channels, whatever the bus layout. A
    // rate the tape cannot be built for, or a failed allocation, leaves the
    // engine released, so audio passes through; the host sees no exception.
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, Engine::maxChannels, readEngineParameters());
    // This runs after the engine is prepared, so the meters and the panel's brake and pluck start
    // from rest along with the fresh tape.
    restartMetersAndDeck();
}

void LoopwrightAudioProcessor::releaseResources()
{
    engine.release();
}

void LoopwrightAudioProcessor::reset()
{
    // The current knob values are read so the engine restarts from where the parameters stand now,
    // not from their defaults.
    engine.reset (readEngineParameters());
    restartMetersAndDeck();
}

void LoopwrightAudioProcessor::restartMetersAndDeck() noexcept
{
    inputLevel.store (0.0f);
    outputLevel.store (0.0f);
    tapeBrakeAmount.store (0.0f);
    tapePluckTarget.store (0.0f);
}

// A parameter's raw value, or `fallback` (its default) when it is not a
// finite number. A host can set a NaN through the parameter interface, and
// one NaN in the loop would poison the tape and the tank for good.
static float finiteValue (const std::atomic<float>* value, float fallback) noexcept
{
    // A relaxed load is enough because each parameter is read on its own, with no ordering needed
    // between them.
    const float v = value->load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : fallback;
}

EngineParameters LoopwrightAudioProcessor::readEngineParameters() const noexcept
{
    namespace defaults = ParameterDefaults;
    // Turns a switch's bool default into the 1/0 raw form, so a NaN fallback goes through
    // isSwitchOn like any stored value.
    const auto switchDefault = [] (bool on) { return on ? 1.0f : 0.0f; };

    EngineParameters p;
    p.delay = finiteValue (delayParam, defaults::delay);
    p.feedback = finiteValue (feedbackParam, defaults::feedback);
    p.mix = finiteValue (mixParam, defaults::mix);
    p.tone = finiteValue (toneParam, defaults::tone);
    p.drive = finiteValue (driveParam, defaults::drive);
    p.wow = finiteValue (wowParam, defaults::wow);
    p.rate = finiteValue (rateParam, defaults::rate);
    p.flutter = finiteValue (flutterParam, defaults::flutter);
    p.lfoEnabled = isSwitchOn (finiteValue (lfoEnabledParam, switchDefault (defaults::lfoEnabled)));
    p.lfoTarget = choiceIndex (finiteValue (lfoTargetParam, (float) defaults::lfoTarget));
    p.lfoInvert = isSwitchOn (finiteValue (lfoInvertParam, switchDefault (defaults::lfoInvert)));
    p.tapeSpeed = finiteValue (tapeSpeedParam, defaults::tapeSpeed);
    p.hold = isSwitchOn (finiteValue (holdParam, switchDefault (defaults::hold)));
    p.reverbInput = finiteValue (reverbInputParam, defaults::reverbInput);
    p.reverbRange = choiceIndex (finiteValue (reverbRangeParam, (float) defaults::reverbRange));
    p.reverbSize = finiteValue (reverbSizeParam, defaults::reverbSize);
    p.reverbDamping = finiteValue (reverbDampingParam, defaults::reverbDamping);
    p.reverbPreDelay = finiteValue (reverbPreDelayParam, defaults::reverbPreDelay);
    p.reverbMix = finiteValue (reverbMixParam, defaults::reverbMix);
    p.reverbEnabled = isSwitchOn (finiteValue (reverbEnabledParam, switchDefault (defaults::reverbEnabled)));
    p.reverbLevel = finiteValue (reverbLevelParam, defaults::reverbLevel);
    p.delaySync = choiceIndex (finiteValue (delaySyncParam, (float) defaults::delaySync));
    p.driveQuality = choiceIndex (finiteValue (driveQualityParam, (float) defaults::driveQuality));
    // This is the tempo followHostTempo just took, or the last usable one (120 until any arrives).
    p.tempo = getTempo();
    return p;
}

// The engine holds them to their ranges (LiveDeckValues::limited): they come
// from whoever stores into the atomics, not only the panel.
LiveDeckValues LoopwrightAudioProcessor::readLiveDeckValues() const noexcept
{
    return { tapeBrakeAmount.load (std::memory_order_relaxed), tapePluckTarget.load (std::memory_order_relaxed) };
}

void LoopwrightAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

void LoopwrightAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void LoopwrightAudioProcessor::process (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    // Denormal flushing holds for this whole block and is restored on return.
    juce::ScopedNoDenormals noDenormals;

    // Before preparation, after release or without channels the audio passes
    // through untouched and the meters stay as they are.
    if (! engine.isPrepared() || buffer.getNumChannels() == 0)
        return;

    // This must come before readEngineParameters in the next line, because that call copies
    // getTempo into the snapshot; the block then plays at the tempo the host reports for it.
    followHostTempo();
    // The bypass state is set before processing, so the engine handles this whole block in the
    // chosen mode.
    engine.setBypassed (bypassed);
    // The snapshot and the deck values are read once here and hold for the whole block; the
    // engine's peaks for the block go straight to the meters.
    updateMeters (buffer.getNumSamples(), engine.process (buffer, readEngineParameters(), readLiveDeckValues()));
}

void LoopwrightAudioProcessor::setTempo (double beatsPerMinute) noexcept
{
    // Values that are not usable are dropped silently, so the previous tempo stays in force.
    if (TapeSync::isUsableTempo (beatsPerMinute))
        tempo.store (beatsPerMinute, std::memory_order_relaxed);
}

// getPosition returns its answer by value: no allocation, no lock. A host
// without a play head, or one that leaves the tempo out of a block (an LV2
// host sends it only when it changes), keeps the last one.
void LoopwrightAudioProcessor::followHostTempo() noexcept
{
    // Each step can come back empty: no play head, no position, or no tempo in this block. Any of
    // these leaves the tempo unchanged.
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm())
                setTempo (*bpm);
}

void LoopwrightAudioProcessor::updateMeters (int numSamples, const Engine::Peaks& blockPeaks) noexcept
{
    // engine.getSampleRate is only reached after process has checked isPrepared. For example, 512
    // samples at 48000 Hz gives 0.01067 s, and exp(-0.01067 / 0.32) gives k ≈ 0.967 per block.
    const float seconds = (float) ((double) numSamples / engine.getSampleRate());
    const float k = std::exp (-seconds / 0.32f);

    // The attack is instant because a louder block peak replaces the level outright. Otherwise the
    // level decays by k, falling to about 37 % (1/e) after 0.32 s of silence.
    inputLevel.store (juce::jmax (inputLevel.load (std::memory_order_relaxed) * k, blockPeaks.input), std::memory_order_relaxed);
    outputLevel.store (juce::jmax (outputLevel.load (std::memory_order_relaxed) * k, blockPeaks.output), std::memory_order_relaxed);
}
