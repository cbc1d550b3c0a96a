#include "engine/LoopwrightAudioProcessor.h"
#include "editor/LoopwrightAudioProcessorEditor.h"
#include "engine/ParameterIds.h"

#include <cmath>

namespace
{
// Sizes a buffer to 2 channels x `samples`, keeping the allocation when the
// size is unchanged, and clears it.
void sizeAndClear (juce::AudioBuffer<float>& buffer, int samples)
{
    buffer.setSize (2, samples, false, true, false);
    buffer.clear();
}

void freeBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    // A fresh object rather than setSize (0, 0): after a failed allocation
    // JUCE's buffer keeps a stale size and a null block, which setSize would
    // try to clear.
    buffer = juce::AudioBuffer<float>();
}
} // namespace

LoopwrightAudioProcessor::LoopwrightAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    namespace id = ParameterIds;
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
}

LoopwrightAudioProcessor::~LoopwrightAudioProcessor()
{
    LoopwrightAudioProcessor::releaseResources();
}

const juce::String LoopwrightAudioProcessor::getName() const { return "Ombrevane"; }
double LoopwrightAudioProcessor::getTailLengthSeconds() const { return 120.0; }
bool LoopwrightAudioProcessor::acceptsMidi() const { return false; }
bool LoopwrightAudioProcessor::producesMidi() const { return false; }
bool LoopwrightAudioProcessor::isMidiEffect() const { return false; }
bool LoopwrightAudioProcessor::hasEditor() const { return true; }
int LoopwrightAudioProcessor::getNumPrograms() { return 1; }
int LoopwrightAudioProcessor::getCurrentProgram() { return 0; }
void LoopwrightAudioProcessor::setCurrentProgram (int) {}
const juce::String LoopwrightAudioProcessor::getProgramName (int) { return {}; }
void LoopwrightAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LoopwrightAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void LoopwrightAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Until every buffer is allocated the processor stays unprepared, so a
    // std::bad_alloc from any allocation below leaves it passing audio through.
    delayBufferLength = 0;
    currentSampleRate = sampleRate;

    const int tapeLength = juce::roundToInt (120.0 * sampleRate) + 4;

    try
    {
        sizeAndClear (delayBuffer, tapeLength);
        sizeAndClear (preDelayBuffer, juce::roundToInt (0.25 * sampleRate) + 1);
        sizeAndClear (tankBuffer, juce::jmax (1, maximumExpectedSamplesPerBlock));
        sizeAndClear (springLineA, juce::roundToInt (0.14 * sampleRate) + 1);
        sizeAndClear (springLineB, juce::roundToInt (0.14 * sampleRate) + 1);
    }
    catch (const std::bad_alloc&)
    {
        // A buffer whose allocation failed is left half-resized by JUCE; drop
        // them all so the next prepare starts from clean objects.
        releaseResources();
        throw;
    }

    delayWritePosition = 0;
    preDelayWritePosition = 0;
    springWritePositionA = 0;
    springWritePositionB = 0;
    toneState = {};
    exciteFilterState = {};
    springDampA = {};
    springDampB = {};
    inputLevel.store (0.0f);
    outputLevel.store (0.0f);
    tapeBrakeAmount.store (0.0f);
    tapePluckTarget.store (0.0f);
    tapePluckPosition = 0.0f;
    tapePluckVelocity = 0.0f;
    wowPhase = 0.0f;
    reelLfoPhase = 0.0f;

    const auto current = readEngineParameters();
    const double startDelay = 7.5 * current.delay / current.tapeSpeed * sampleRate;
    delaySamplesSmoothed.reset (sampleRate, TapeStage::rampSeconds);
    delaySamplesSmoothed.setCurrentAndTargetValue (startDelay);

    delayBufferLength = tapeLength;
}

void LoopwrightAudioProcessor::releaseResources()
{
    freeBuffer (delayBuffer);
    freeBuffer (preDelayBuffer);
    freeBuffer (tankBuffer);
    freeBuffer (springLineA);
    freeBuffer (springLineB);
    delayBufferLength = 0;
}

// The live deck values come from whoever stores into the atomics, not only
// the panel. A brake above about 1.087 would stop or reverse the tape and a
// NaN would poison it, so each is held to its range and a NaN reads as rest.
static float liveDeckValue (const std::atomic<float>& value, float lowest, float highest) noexcept
{
    const float v = value.load (std::memory_order_relaxed);
    return std::isnan (v) ? 0.0f : juce::jlimit (lowest, highest, v);
}

// A parameter's raw value, or `fallback` (its default) when it is not a
// finite number. A host can set a NaN through the parameter interface, and
// one NaN in the loop would poison the tape and the tank for good.
static float finiteValue (const std::atomic<float>* value, float fallback) noexcept
{
    const float v = value->load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : fallback;
}

EngineParameters LoopwrightAudioProcessor::readEngineParameters() const noexcept
{
    constexpr EngineParameters defaults {};
    const auto switchDefault = [] (bool on) { return on ? 1.0f : 0.0f; };

    EngineParameters p;
    p.delay = finiteValue (delayParam, defaults.delay);
    p.feedback = finiteValue (feedbackParam, defaults.feedback);
    p.mix = finiteValue (mixParam, defaults.mix);
    p.tone = finiteValue (toneParam, defaults.tone);
    p.drive = finiteValue (driveParam, defaults.drive);
    p.wow = finiteValue (wowParam, defaults.wow);
    p.rate = finiteValue (rateParam, defaults.rate);
    p.flutter = finiteValue (flutterParam, defaults.flutter);
    p.lfoEnabled = isSwitchOn (finiteValue (lfoEnabledParam, switchDefault (defaults.lfoEnabled)));
    p.lfoTarget = choiceIndex (finiteValue (lfoTargetParam, (float) defaults.lfoTarget));
    p.lfoInvert = isSwitchOn (finiteValue (lfoInvertParam, switchDefault (defaults.lfoInvert)));
    p.tapeSpeed = finiteValue (tapeSpeedParam, defaults.tapeSpeed);
    p.hold = isSwitchOn (finiteValue (holdParam, switchDefault (defaults.hold)));
    p.reverbInput = finiteValue (reverbInputParam, defaults.reverbInput);
    p.reverbRange = choiceIndex (finiteValue (reverbRangeParam, (float) defaults.reverbRange));
    p.reverbSize = finiteValue (reverbSizeParam, defaults.reverbSize);
    p.reverbDamping = finiteValue (reverbDampingParam, defaults.reverbDamping);
    p.reverbPreDelay = finiteValue (reverbPreDelayParam, defaults.reverbPreDelay);
    p.reverbMix = finiteValue (reverbMixParam, defaults.reverbMix);
    p.reverbEnabled = isSwitchOn (finiteValue (reverbEnabledParam, switchDefault (defaults.reverbEnabled)));
    p.reverbLevel = finiteValue (reverbLevelParam, defaults.reverbLevel);
    p.tapeBrakeAmount = liveDeckValue (tapeBrakeAmount, 0.0f, 1.0f);
    p.tapePluckTarget = liveDeckValue (tapePluckTarget, -1.0f, 1.0f);
    return p;
}

void LoopwrightAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockWith (buffer, Batching::whereverPossible);
}

void LoopwrightAudioProcessor::processBlockWith (juce::AudioBuffer<float>& buffer, Batching batching) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = juce::jmin (buffer.getNumChannels(), delayBuffer.getNumChannels());

    if (delayBufferLength == 0 || numChannels == 0)
        return;

    const StageSettings stages = beginBlock (readEngineParameters());

    // The spring stage works through a scratch buffer of one announced block,
    // so a longer host block is processed in chunks of at most that size.
    // The meters still see the host block as one: its peaks, its length.
    const int chunkLimit = tankBuffer.getNumSamples();
    const int numSamples = buffer.getNumSamples();
    Peaks blockPeaks;

    for (int start = 0; start < numSamples; start += chunkLimit)
    {
        blockPeaks.include (processChunk (buffer, start, juce::jmin (chunkLimit, numSamples - start), numChannels, stages, batching));
    }

    updateMeters (numSamples, blockPeaks);
}

void LoopwrightAudioProcessor::updateMeters (int numSamples, const Peaks& blockPeaks) noexcept
{
    const float seconds = (float) ((double) numSamples / currentSampleRate);
    const float k = std::exp (-seconds / 0.32f);

    inputLevel.store (juce::jmax (inputLevel.load (std::memory_order_relaxed) * k, blockPeaks.input), std::memory_order_relaxed);
    outputLevel.store (juce::jmax (outputLevel.load (std::memory_order_relaxed) * k, blockPeaks.output), std::memory_order_relaxed);
}

juce::AudioProcessorEditor* LoopwrightAudioProcessor::createEditor()
{
    return new LoopwrightAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LoopwrightAudioProcessor();
}
