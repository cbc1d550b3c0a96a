/*
 * Feeds raw bytes to a processor as a state blob, a patch file or a render command line, then
 * checkProcessor checks the result. prepare must run first, because checkProcessor plays a
 * 32-frame block at the 8 kHz rate set there. Each entry point returns an empty string for an
 * input handled well and a message otherwise. A render line that is refused with an error message
 * returns early; every other path ends in checkProcessor.
 */
#include "tests/fuzz/FuzzEntryPoints.h"

#include "state/StateBlob.h"
#include "tools/common/OptionArguments.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/render/RenderOptions.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Shared by prepare and the test block, so processBlock never receives more frames than it was
// prepared for.
constexpr int blockSize = 32;

// What must hold after any input: every parameter is a finite number, the
// state saves as a blob that reads back, and the engine's output is finite.
juce::String checkProcessor (LoopwrightAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float value = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();

        if (! std::isfinite (value))
            return "parameter " + ranged->getParameterID() + " is not finite";
    }

    // Defaults to 0.0 when the panel property is absent.
    if (! std::isfinite ((float) (double) processor.getPanelProperty ("leftReelOffset", 0.0)))
        return "a reel offset is not finite";

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    if (! StateBlob::read (saved.getData(), saved.getSize()).isValid())
        return "the saved state does not read back";

    juce::AudioBuffer<float> audio (2, blockSize);

    // Each channel gets a repeating seven-step ramp from −0.3 up to 0.3.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (channel, i, (i % 7) * 0.1f - 0.3f);

    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return "the engine played a sample that is not finite";

    return {};
}
} // namespace

namespace FuzzEntryPoints
{
void prepare (LoopwrightAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (8000.0, blockSize);
    processor.prepareToPlay (8000.0, blockSize);
}

juce::String stateBlob (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size)
{
    // setStateInformation takes an int size, so an input too large for an int is skipped and
    // counted as handled.
    if (size > (size_t) std::numeric_limits<int>::max())
        return {};

    processor.setStateInformation (data, (int) size);
    return checkProcessor (processor);
}

juce::String patchFile (LoopwrightAudioProcessor& processor, const juce::File& folder,
                        const uint8_t* data, size_t size)
{
    const auto file = folder.getChildFile ("Fuzzed Patch.lwtp");

    // Written plainly: the fuzzer writes this file for every input, and the
    // program's own writer flushes each one to the disk.
    std::FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    // Counts as written only when every byte went out; fclose still runs when fwrite falls short.
    const bool written = out != nullptr && std::fwrite (data, 1, size, out) == size;

    if (out == nullptr || std::fclose (out) != 0 || ! written)
        return "cannot write " + file.getFullPathName();

    // A refused load is not a fault in itself, and the processor is checked either way.
    if (processor.loadPresetFile (file) && processor.getCurrentPresetName() != "Fuzzed Patch")
        return "a loaded patch is not named after its file";

    return checkProcessor (processor);
}

juce::String renderOptions (LoopwrightAudioProcessor& processor, const uint8_t* data, size_t size)
{
    // argv as the program gets it: zero-terminated pieces.
    std::vector<std::string> pieces { "ombrevane-render" };
    // Each zero byte starts a new argument: the bytes "a", 0, "b" give the program name, then "a"
    // and "b", while empty input gives one empty argument.
    pieces.emplace_back();

    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back().push_back ((char) data[i]);
    }

    // The pointers point into pieces, which is no longer changed, so they stay valid through
    // parsing.
    std::vector<char*> argv;

    for (auto& piece : pieces)
        argv.push_back (piece.data());

    RenderOptions options;
    juce::String error;

    if (! RenderOptionParser::parse (OptionArguments::fromCommandLine ((int) argv.size(), argv.data()), options, error))
        return error.isNotEmpty() ? juce::String() : "a refused command line has no error message";

    // Settings are applied in the order they were parsed.
    for (const auto& setting : options.shared.settings)
        SharedOptionsApplier::applySetting (processor, setting);

    return checkProcessor (processor);
}
}
