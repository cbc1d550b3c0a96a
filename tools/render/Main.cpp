// ombrevane-render: runs an audio file through the effect offline.

#include "tools/common/OptionArguments.h"
#include "tools/common/ParameterListing.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/common/ToolExitStatus.h"
#include "tools/render/OfflineRenderer.h"
#include "tools/render/StopSignals.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
// Prints one line on stderr with the tool's name in front and passes the status through, so
// callers can return it directly.
int reportError (const juce::String& message, int status)
{
    std::fprintf (stderr, "ombrevane-render: %s\n", message.toRawUTF8());
    return status;
}

void printHelp()
{
    // A processor is built only to list its parameter IDs, ranges and defaults.
    LoopwrightAudioProcessor processor;
    const auto text = RenderOptionParser::helpText() + "\nParameter IDs for --set (range, default, name):\n"
                      + ParameterListing::describeParameters (processor);
    std::fputs (text.toRawUTF8(), stdout);
}
} // namespace

int main (int argc, char** argv)
{
    StopSignals::install();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto args = OptionArguments::fromCommandLine (argc, argv);

    RenderOptions options;
    juce::String error;

    if (! RenderOptionParser::parse (args, options, error))
        return reportError (error, ToolExitStatus::badArguments);

    // Help wins over every later check; the parser accepts it even without INPUT and OUTPUT.
    if (options.helpRequested)
    {
        printHelp();
        return ToolExitStatus::done;
    }

    // Settings are checked against a throwaway processor before rendering starts, so a bad --set
    // exits with badArguments rather than the failed status a render error gives.
    if (const auto settings = SharedOptionsApplier::checkSettings (LoopwrightAudioProcessor(), options.shared.settings);
        settings.failed())
        return reportError (settings.getErrorMessage(), ToolExitStatus::badArguments);

    if (const auto result = OfflineRenderer::render (options); result.failed())
        return reportError (result.getErrorMessage(), ToolExitStatus::failed);

    return ToolExitStatus::done;
}
