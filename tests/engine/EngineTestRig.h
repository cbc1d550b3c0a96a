#pragma once

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// An engine with its parameters set before prepare (so the delay starts
// settled), driven block by block as a host drives the processor. Parameters
// are set by their IDs, in their own units, and reach the engine exactly as
// given; the largest peaks of every block processed since prepare are kept.
class EngineTestRig
{
public:
    using Setting = std::pair<const char*, float>;

    // Everything that colours the tape switched off: no regeneration, no
    // drive, no modulation, no spring tank. An impulse then comes back once.
    static std::vector<Setting> plainTape()
    {
        return { { "feedback", 0.0f }, { "drive", 0.0f }, { "wow", 0.0f }, { "lfoEnabled", 0.0f }, { "reverbEnabled", 0.0f } };
    }

    explicit EngineTestRig (double rate = 44100.0, int block = 512)
        : sampleRate (rate), blockSize (block)
    {
    }

    // Sets a parameter by its ID; a switch is on at 0.5 or more and a choice
    // is the value rounded, as the processor reads them.
    EngineTestRig& set (const char* id, float value)
    {
        setParameter (parameters, id, value);
        return *this;
    }

    EngineTestRig& set (const std::vector<Setting>& settings)
    {
        for (const auto& [id, value] : settings)
            set (id, value);
        return *this;
    }

    EngineTestRig& prepare (int channels = Engine::maxChannels)
    {
        engine.prepare (sampleRate, blockSize, channels, parameters);
        peaks = {};
        framesProcessed = 0;
        return *this;
    }

    // Processes `buffer` in place in blocks of the prepared size. With
    // `bypassedAt` set, each block is bypassed or not as it says for the
    // block's first frame, counted from prepare.
    void process (juce::AudioBuffer<float>& buffer)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int count = std::min (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, count);

            if (bypassedAt)
                engine.setBypassed (bypassedAt (framesProcessed));

            peaks.include (engine.process (block, parameters, deck));
            framesProcessed += count;
        }
    }

    // Frames a change of settings takes to glide in (SettingsGlide).
    int glideFrames() const
    {
        return (int) std::lround (SettingsGlide::glideSeconds * sampleRate);
    }

    // Processes `frames` frames of silence and returns the output.
    juce::AudioBuffer<float> processSilence (int frames, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        buffer.clear();
        process (buffer);
        return buffer;
    }

    static juce::AudioBuffer<float> impulse (int frames, float height, int channels = 2, int at = 0)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        buffer.clear();

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, at, height);

        return buffer;
    }

    // The largest |y[n] - y[n - 1]| of any channel over frames [from, to).
    static float largestStep (const juce::AudioBuffer<float>& audio, int from, int to)
    {
        float largest = 0.0f;

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = std::max (1, from); i < std::min (to, audio.getNumSamples()); ++i)
                largest = std::max (largest, std::abs (audio.getSample (ch, i) - audio.getSample (ch, i - 1)));

        return largest;
    }

    static juce::AudioBuffer<float> noise (int frames, float level, int channels = 2, int seed = 1)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        juce::Random random (seed);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);

        return buffer;
    }

    Engine engine;
    EngineParameters parameters;
    LiveDeckValues deck;
    Engine::Peaks peaks;   // the largest of every block since prepare
    std::function<bool (int64_t frame)> bypassedAt;
    int64_t framesProcessed = 0;   // since prepare
    double sampleRate;
    int blockSize;

private:
    static void setParameter (EngineParameters& p, const juce::String& id, float value)
    {
        if      (id == "delay")          p.delay = value;
        else if (id == "feedback")       p.feedback = value;
        else if (id == "mix")            p.mix = value;
        else if (id == "tone")           p.tone = value;
        else if (id == "drive")          p.drive = value;
        else if (id == "wow")            p.wow = value;
        else if (id == "rate")           p.rate = value;
        else if (id == "flutter")        p.flutter = value;
        else if (id == "lfoEnabled")     p.lfoEnabled = isSwitchOn (value);
        else if (id == "lfoTarget")      p.lfoTarget = choiceIndex (value);
        else if (id == "lfoInvert")      p.lfoInvert = isSwitchOn (value);
        else if (id == "tapeSpeed")      p.tapeSpeed = value;
        else if (id == "hold")           p.hold = isSwitchOn (value);
        else if (id == "reverbInput")    p.reverbInput = value;
        else if (id == "reverbRange")    p.reverbRange = choiceIndex (value);
        else if (id == "reverbSize")     p.reverbSize = value;
        else if (id == "reverbDamping")  p.reverbDamping = value;
        else if (id == "reverbPreDelay") p.reverbPreDelay = value;
        else if (id == "reverbMix")      p.reverbMix = value;
        else if (id == "reverbEnabled")  p.reverbEnabled = isSwitchOn (value);
        else if (id == "reverbLevel")    p.reverbLevel = value;
        else if (id == "delaySync")      p.delaySync = choiceIndex (value);
        else if (id == "driveQuality")   p.driveQuality = choiceIndex (value);
        else ADD_FAILURE() << "the engine reads no parameter " << id;
    }
};
