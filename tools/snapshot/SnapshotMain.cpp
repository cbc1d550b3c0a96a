// ombrevane-snapshot: writes a picture of the front panel as a PNG, drawn
// off-screen so that it works on a machine without a display.

#include "tools/snapshot/OffscreenDisplay.h"
#include "tools/snapshot/PanelSnapshot.h"
#include "tools/common/OptionArguments.h"
#include "tools/common/SharedOptionsApplier.h"
#include "tools/common/ToolExitStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int exitOk = ToolExitStatus::done;
constexpr int exitFailed = ToolExitStatus::failed;
constexpr int exitBadArguments = ToolExitStatus::badArguments;

// Prints the reason after the tool's name and returns `exitCode`; the usage is added only for bad
// arguments, not for a failed render or write.
int fail (const juce::String& message, int exitCode)
{
    std::cerr << "ombrevane-snapshot: " << message << "\n";

    if (exitCode == exitBadArguments)
        std::cerr << SnapshotOptionParser::usage() << "Try --help for more.\n";

    return exitCode;
}
} // namespace

int main (int argc, char* argv[])
{
    const auto args = OptionArguments::fromCommandLine (argc, argv);

    SnapshotOptions options;
    juce::String error;

    // Help is honoured only after every argument has parsed, so a bad argument beside --help still
    // fails.
    if (! SnapshotOptionParser::parse (args, options, error))
        return fail (error, exitBadArguments);

    if (options.showHelp)
    {
        std::cout << SnapshotOptionParser::helpText();
        return exitOk;
    }

    // Must precede the JUCE initialiser and every component, or JUCE would connect to the real
    // display.
    OffscreenDisplay::detachFromAnyDisplay();
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Settings are checked against a freshly built processor, and an unusable one is reported as a
    // bad argument, with the usage, before any rendering.
    if (const auto settings = SharedOptionsApplier::checkSettings (LoopwrightAudioProcessor(), options.shared.settings);
        settings.failed())
        return fail (settings.getErrorMessage(), exitBadArguments);

    juce::Image picture;

    // A failing render, such as a pluck span that cannot be grabbed, exits as failed.
    if (const auto rendered = PanelSnapshot::render (options, picture); rendered.failed())
        return fail (rendered.getErrorMessage(), exitFailed);

    const auto output = SharedOptionsApplier::fileFromArgument (options.outputPath);

    if (const auto written = PanelSnapshot::writePng (picture, output); written.failed())
        return fail (written.getErrorMessage(), exitFailed);

    return exitOk;
}
