/*
 * Loads the VST3 or LV2 build and prepares and plays it at 48 kHz. It then prepares it at 96 kHz
 * while an AddressSpaceLimit is in scope, and expects audio to pass through unchanged. Once that
 * scope ends, it prepares it again and expects it to play. Each failure prints one line to stdout
 * and flushes it at once.
 */
#include "CappedPrepare.h"
#include "HostAudio.h"
#include "../support/AddressSpaceLimit.h"

#include <cstdio>

namespace
{
bool fail (const char* what)
{
    std::printf ("%s\n", what);
    std::fflush (stdout);
    return false;
}

bool passesAudioThrough (juce::AudioPluginInstance& plugin)
{
    const auto input = HostAudio::noise (2, 2048);
    auto audio = input;
    HostAudio::processInBlocks (plugin, audio, 512);
    // -1 means every sample is bit-identical to the input noise.
    return HostAudio::firstDifference (audio, input) == -1;
}

bool plays (juce::AudioPluginInstance& plugin)
{
    auto audio = HostAudio::noise (2, 4800);
    HostAudio::processInBlocks (plugin, audio, 512);
    // The second noise call gives the same samples as the input, because the seed is the same, so
    // a difference means the plug-in changed the audio.
    return HostAudio::countNonFinite (audio) == 0 && HostAudio::firstDifference (audio, HostAudio::noise (2, 4800)) != -1;
}

bool prepareUnderCap (juce::AudioPluginInstance& plugin)
{
    if (! prepareHosted (plugin, 48000.0, 512) || ! plays (plugin))
        return fail ("the plug-in did not play at 48 kHz");

    {
        // The 96 kHz tape needs about 92 MB more than the 48 kHz one.
        const AddressSpaceLimit limit (16 * 1024 * 1024);

        if (! prepareHosted (plugin, 96000.0, 512))
            return fail ("the plug-in refused the stereo layout");

        if (! passesAudioThrough (plugin))
            return fail ("after the failed prepare the audio did not pass through untouched");
    }

    if (! prepareHosted (plugin, 96000.0, 512) || ! plays (plugin))
        return fail ("the plug-in did not play once prepared with the cap lifted");

    return true;
}
} // namespace

namespace CappedPrepare
{
int run (const juce::String& formatName)
{
    // Any name other than the LV2 one selects the VST3 build.
    const auto kind = formatName == toString (PluginKind::lv2) ? PluginKind::lv2 : PluginKind::vst3;
    auto plugin = HostedPluginLoader::instance().create (kind);

    if (plugin == nullptr)
    {
        fail ("the plug-in did not load");
        // Exit status 2 means nothing to test; 1 means a check failed.
        return 2;
    }

    const bool ok = prepareUnderCap (*plugin);
    plugin->releaseResources();
    plugin.reset();
    return ok ? 0 : 1;
}
} // namespace CappedPrepare
