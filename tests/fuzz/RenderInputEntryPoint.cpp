#include "tests/fuzz/RenderInputEntryPoint.h"

#include "engine/EngineLimits.h"
#include "tools/render/AudioInputFile.h"

#include <cstdio>

namespace
{
constexpr int blockSize = 512;

bool writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    // Written plainly: the fuzzer writes this file for every input.
    std::FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    const bool written = out != nullptr && std::fwrite (data, 1, size, out) == size;
    return out != nullptr && std::fclose (out) == 0 && written;
}

// Reads every frame as a render does; what went wrong, or nothing.
juce::String readAll (AudioInputFile& input, int64_t frames)
{
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);

    for (int64_t position = 0; position < frames; position += blockSize)
    {
        const int wanted = (int) juce::jmin<int64_t> (blockSize, frames - position);

        if (input.read (block, 0, wanted) != wanted)
            return "the file yielded fewer frames than were counted";
    }

    if (input.read (block, 0, blockSize) != 0)
        return "the file yielded more frames than were counted";

    return {};
}
} // namespace

namespace FuzzEntryPoints
{
juce::String renderInput (const juce::File& folder, const uint8_t* data, size_t size)
{
    const auto file = folder.getChildFile ("fuzzed-input");

    if (! writeFile (file, data, size))
        return "cannot write " + file.getFullPathName();

    std::unique_ptr<AudioInputFile> input;

    if (AudioInputFile::open (file, input).failed())
        return {};

    if (input->getNumChannels() != 1 && input->getNumChannels() != 2)
        return "accepted a file with " + juce::String (input->getNumChannels()) + " channels";

    if (! EngineLimits::canRunAt (input->getSampleRate()))
        return "accepted a file at " + juce::String (input->getSampleRate()) + " Hz";

    const int64_t frames = input->countFrames();

    // A file the second decoder cannot read is refused by the renderer.
    if (frames < 0)
        return {};

    // What the renderer's warning about a lying header reads.
    [[maybe_unused]] const int64_t claimed = input->claimedFrames();
    return readAll (*input, frames);
}
}
