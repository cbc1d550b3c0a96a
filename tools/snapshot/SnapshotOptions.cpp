/*
 * Turns the snapshot tool's arguments into SnapshotOptions. parse walks them once, offering each
 * to the shared parser first and passing the rest to parseToolArgument, which dispatches by option
 * name to small parsers that either store a checked value or fill `error` and return false. Rules
 * spanning several arguments are checked after the loop, and usage and helpText give the texts
 * shown on a bad argument and for --help.
 */
#include "tools/snapshot/SnapshotOptions.h"

#include "tools/common/OptionArguments.h"
#include "tools/common/SharedOptionParser.h"

#include <cmath>

namespace
{
using SharedOutcome = SharedOptionParser::Outcome;

// Accepts a finite number of 0 or more after trimming. NaN slips past `< 0.0` but fails the
// finiteness check on the float; on false, `level` may already hold the rejected value, harmless
// as the parse then fails.
bool parseLevel (const juce::String& text, float& level)
{
    double value = 0.0;

    if (! SharedOptionParser::parseNumber (text.trim(), value) || value < 0.0)
        return false;

    level = (float) value;
    return std::isfinite (level);
}

// Needs exactly two comma-separated parts: "0.5,0.8" sets input 0.5 and output 0.8, while "0.5" or
// "0.5,0.8,1" fail. A bad output part can leave the input level already changed.
bool parseLevels (const juce::String& text, SnapshotOptions& options, juce::String& error)
{
    const auto parts = juce::StringArray::fromTokens (text, ",", {});

    if (parts.size() != 2 || ! parseLevel (parts[0], options.inputLevel) || ! parseLevel (parts[1], options.outputLevel))
    {
        error = "--levels expects IN,OUT as two linear levels of 0 or more (e.g. 0.5,0.8), got \"" + text + "\"";
        return false;
    }

    return true;
}

// Whole numbers from 0 to maxTicks, untrimmed: "30" gives 30, "2.5" fails the floor test, and so
// does NaN, whose floor never equals itself. The bound keeps the int cast in range.
bool parseTicks (const juce::String& text, SnapshotOptions& options, juce::String& error)
{
    double value = 0.0;

    if (! SharedOptionParser::parseNumber (text, value) || value < 0.0 || value > SnapshotOptionParser::maxTicks
        || std::floor (value) != value)
    {
        error = "--ticks expects a whole number from 0 to " + juce::String (SnapshotOptionParser::maxTicks)
                + ", got \"" + text + "\"";
        return false;
    }

    options.ticks = (int) value;
    return true;
}

// The range is open at 0 and closed at maxScale: 0 fails, 8 is accepted, 8.5 fails.
bool parseScale (const juce::String& text, SnapshotOptions& options, juce::String& error)
{
    double value = 0.0;

    if (! SharedOptionParser::parseNumber (text, value) || value <= 0.0 || value > SnapshotOptionParser::maxScale)
    {
        error = "--scale expects a number above 0 and at most " + juce::String (SnapshotOptionParser::maxScale)
                + ", got \"" + text + "\"";
        return false;
    }

    options.scale = (float) value;
    return true;
}

// SPAN is a whole number from 1 to 5, as 0 means no pluck; PULL lies in -1 to 1, a negated test
// that also refuses NaN. Parts are trimmed, so "4, 0.8" gives span 4, pull 0.8.
bool parsePluck (const juce::String& text, SnapshotOptions& options, juce::String& error)
{
    const auto parts = juce::StringArray::fromTokens (text, ",", {});
    double span = 0.0, pull = 0.0;

    if (parts.size() != 2 || ! SharedOptionParser::parseNumber (parts[0].trim(), span)
        || ! SharedOptionParser::parseNumber (parts[1].trim(), pull)
        || span < 1.0 || span > 5.0 || std::floor (span) != span || ! (pull >= -1.0 && pull <= 1.0))
    {
        error = "--pluck expects SPAN,PULL with a tape span from 1 to 5 and a pull from -1 to 1 (e.g. 4,0.8), got \""
                + text + "\"";
        return false;
    }

    options.pluckSpan = (int) span;
    options.pluckPull = (float) pull;
    return true;
}

// Relies on outputPath starting empty, so a second positional argument is refused, naming both;
// the suffix test ignores case, so "panel.PNG" passes.
bool setOutputPath (const juce::String& argument, SnapshotOptions& options, juce::String& error)
{
    if (options.outputPath.isNotEmpty())
    {
        error = "only one OUTPUT.png may be given (got \"" + options.outputPath + "\" and \"" + argument + "\")";
        return false;
    }

    if (! argument.endsWithIgnoreCase (".png"))
    {
        error = "the output file must end in .png, got \"" + argument + "\"";
        return false;
    }

    options.outputPath = argument;
    return true;
}

// Handles one argument that is not a shared option.
bool parseToolArgument (const juce::StringArray& args, int& index, SnapshotOptions& options, juce::String& error)
{
    // `index` goes to takeValue by reference so it can step past a value it consumes; parse's loop
    // resumes after it.
    const auto& argument = args[index];
    const auto option = OptionArguments::split (argument);
    juce::String value;

    // Flags match the whole argument, valued options only their split name, so "--direct=1" is no
    // flag and ends as an unknown option.
    if (argument == "--help" || argument == "-h")
    {
        options.showHelp = true;
        return true;
    }

    if (option.name == "--levels")
        return OptionArguments::takeValue (args, index, option, "IN,OUT", value, error) && parseLevels (value, options, error);

    if (option.name == "--ticks")
        return OptionArguments::takeValue (args, index, option, "N", value, error) && parseTicks (value, options, error);

    if (option.name == "--scale")
        return OptionArguments::takeValue (args, index, option, "S", value, error) && parseScale (value, options, error);

    if (argument == "--hold-idler")
    {
        options.holdIdler = true;
        return true;
    }

    if (argument == "--direct")
    {
        options.direct = true;
        return true;
    }

    if (option.name == "--pluck")
        return OptionArguments::takeValue (args, index, option, "SPAN,PULL", value, error) && parsePluck (value, options, error);

    // Any other dash-led argument, even "-" alone, is refused, so the output path can never begin
    // with a dash.
    if (argument.startsWith ("-"))
    {
        error = "unknown option \"" + argument + "\"";
        return false;
    }

    return setOutputPath (argument, options, error);
}
} // namespace

namespace SnapshotOptionParser
{
bool parse (const juce::StringArray& args, SnapshotOptions& options, juce::String& error)
{
    for (int index = 0; index < args.size(); ++index)
    {
        // The shared parser sees each argument first and may also advance `index`; only what it
        // reports as not shared reaches the tool's own options.
        const auto shared = SharedOptionParser::parse (args, index, options.shared, error);

        if (shared == SharedOutcome::failed)
            return false;

        if (shared == SharedOutcome::notShared && ! parseToolArgument (args, index, options, error))
            return false;
    }

    // Checked after the loop so OUTPUT.png may stand anywhere among the options; --help alone
    // needs no output file.
    if (! options.showHelp && options.outputPath.isEmpty())
    {
        error = "no output file given";
        return false;
    }

    // Both set would leave the pluck silently ignored, since pressDeck presses the idler first and
    // returns.
    if (options.holdIdler && options.pluckSpan != 0)
    {
        error = "--hold-idler and --pluck cannot be combined: the pointer holds one part of the deck at a time";
        return false;
    }

    return true;
}

juce::String usage()
{
    return "usage: ombrevane-snapshot OUTPUT.png [--state FILE] [--patch NAME|FILE] [--set ID=VALUE]...\n"
           "                          [--levels IN,OUT] [--ticks N] [--scale S]\n"
           "                          [--hold-idler | --pluck SPAN,PULL] [--direct]\n";
}

// The limits are spliced in from maxTicks and maxScale; the stated defaults mirror the initial
// values in SnapshotOptions.
juce::String helpText()
{
    return usage() + "\n"
           "Draws the Ombrevane front panel off-screen, without a display, and writes it\n"
           "as a PNG picture.\n\n"
           + SharedOptionParser::helpText()
           + "  --levels IN,OUT     the input and output meter levels as linear peak amplitudes\n"
             "                      (0 silent, 1 full scale); default 0,0\n"
             "  --ticks N           run the 30 Hz animation tick N times first (N up to "
           + juce::String (maxTicks) + "); default 0\n"
             "  --scale S           picture scale, e.g. 2 for a sharp picture at twice the size\n"
             "                      (above 0, at most " + juce::String (maxScale) + "); default 1\n"
             "  --hold-idler        hold the loop idler down through the ticks, as a press on it\n"
             "                      does: the tape brake ramps in (about 0.53 after 5 ticks,\n"
             "                      full after 46), the reels slow and the idler drops\n"
             "  --pluck SPAN,PULL   hold tape span SPAN plucked through the ticks, pulled by\n"
             "                      PULL (-1 to 1, down is positive, 1 is 28 px): 1 upper left,\n"
             "                      2 upper right, 3 lower left, 4 between the heads,\n"
             "                      5 lower right; the span swings out and comes to rest at\n"
             "                      the pull over about 20 ticks\n"
             "  --direct            draw every moving part shape by shape, as the reference\n"
             "                      the panel's kept pictures of its wheels and springs are\n"
             "                      held to (they differ from it by a few levels at edges)\n"
             "  --help              show this text\n";
}
} // namespace SnapshotOptionParser
