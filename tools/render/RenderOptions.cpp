/*
 * Parses the renderer's command line into RenderOptions. Each argument is offered first to the
 * shared option parser. Whatever it does not consume is either a renderer option, handled by
 * parseRendererOption and its value checkers, or a positional file name. After the loop, help
 * returns early; otherwise exactly two positional names must remain, and they become INPUT and
 * OUTPUT. The first bad argument stops parsing and leaves one line in error.
 */
#include "tools/render/RenderOptions.h"
#include "engine/EngineLimits.h"
#include "tools/common/OptionArguments.h"
#include "tools/common/SharedOptionParser.h"

namespace
{
// The largest --block allowed is the engine's own block limit.
constexpr int largestBlock = EngineLimits::largestBlock;
// A tail of at most an hour, in seconds.
constexpr double longestTail = 3600.0;

bool parseBlockSize (const juce::String& text, int& blockSize, juce::String& error)
{
    double value = 0.0;

    // Parsed as a double and then required to be whole, so "512.0" passes and "512.5" is refused.
    // A NaN fails the floor comparison and is refused too. The range 1 to largestBlock is
    // inclusive.
    if (! SharedOptionParser::parseNumber (text, value) || value != std::floor (value) || value < 1.0 || value > largestBlock)
    {
        error = "--block " + text + ": the block size must be a whole number from 1 to " + juce::String (largestBlock);
        return false;
    }

    blockSize = (int) value;
    return true;
}

bool parseTail (const juce::String& text, double& seconds, juce::String& error)
{
    // Both ends are inclusive, so 0 and 3600 are accepted.
    if (! SharedOptionParser::parseNumber (text, seconds) || seconds < 0.0 || seconds > longestTail)
    {
        error = "--tail " + text + ": the tail must be a number of seconds from 0 to " + juce::String ((int) longestTail);
        return false;
    }

    return true;
}

bool parseTempo (const juce::String& text, double& beatsPerMinute, juce::String& error)
{
    // The tempo range itself is TapeSync's; only its whole-number ends appear in the message.
    if (! SharedOptionParser::parseNumber (text, beatsPerMinute) || ! TapeSync::isTypedTempoInRange (beatsPerMinute))
    {
        error = "--tempo " + text + ": the tempo must be a number of beats per minute from "
              + juce::String ((int) TapeSync::lowestTempo) + " to " + juce::String ((int) TapeSync::highestTempo);
        return false;
    }

    return true;
}

bool parseBits (const juce::String& text, int& bits, juce::String& error)
{
    // The check compares exact text, so "24.0" or " 24" is refused even though it is numerically
    // fine. getIntValue then always reads one of the three values.
    if (text != "16" && text != "24" && text != "32")
    {
        error = "--bits " + text + ": choose 16, 24 or 32";
        return false;
    }

    bits = text.getIntValue();
    return true;
}

// Handles one renderer-only option; false with `error` set when it is
// malformed or unknown.
bool parseRendererOption (const juce::StringArray& args, int& index, RenderOptions& options, juce::String& error)
{
    const auto option = OptionArguments::split (args[index]);
    juce::String value;

    // The assignment both sets the flag and gives the true that the function returns.
    if (option.name == "--help" || option.name == "-h")
        return options.helpRequested = true;

    // "--quiet=yes" does not match here and falls through to the unknown-option error;
    // "--force=..." does the same.
    if (option.name == "--quiet" && ! option.hasInlineValue)
        return options.quiet = true;

    if ((option.name == "--force" && ! option.hasInlineValue) || option.name == "-y")
        return options.force = true;

    if (option.name == "--block")
        return OptionArguments::takeValue (args, index, option, "N", value, error) && parseBlockSize (value, options.blockSize, error);

    if (option.name == "--tail")
        return OptionArguments::takeValue (args, index, option, "SECONDS", value, error) && parseTail (value, options.tailSeconds, error);

    // Each --bypass adds one span. Repeats accumulate in command-line order, and overlaps are
    // allowed.
    if (option.name == "--bypass")
    {
        BypassSchedule::Span span;

        if (! OptionArguments::takeValue (args, index, option, "FROM:TO", value, error)
            || ! BypassSchedule::parseSpan (value, span, error))
            return false;

        options.bypassSpans.push_back (span);
        return true;
    }

    if (option.name == "--tempo")
        return OptionArguments::takeValue (args, index, option, "BPM", value, error) && parseTempo (value, options.tempo, error);

    if (option.name == "--bits")
        return OptionArguments::takeValue (args, index, option, "16|24|32", value, error) && parseBits (value, options.bitsPerSample, error);

    // args[index] shows the argument as it was typed, inline value included.
    error = "unknown option " + args[index] + " (see --help)";
    return false;
}
} // namespace

namespace RenderOptionParser
{
bool parse (const juce::StringArray& args, RenderOptions& options, juce::String& error)
{
    juce::StringArray positional;

    for (int i = 0; i < args.size(); ++i)
    {
        // Shared options get the first look; i is passed by reference, so a consumed value
        // argument is skipped.
        const auto outcome = SharedOptionParser::parse (args, i, options.shared, error);

        if (outcome == SharedOptionParser::Outcome::failed)
            return false;

        if (outcome == SharedOptionParser::Outcome::consumed)
            continue;

        // A lone "-" counts as a file name, not an option.
        if (args[i].startsWith ("-") && args[i].length() > 1)
        {
            if (! parseRendererOption (args, i, options, error))
                return false;
        }
        else
        {
            positional.add (args[i]);
        }
    }

    // Help skips the file-name count, so "--help" alone succeeds.
    if (options.helpRequested)
        return true;

    if (positional.size() != 2)
    {
        // For example "a.wav b.wav c.wav" gives "too many file names: a.wav b.wav c.wav".
        error = positional.size() < 2 ? "expected an INPUT and an OUTPUT file (see --help)"
                                      : "too many file names: " + positional.joinIntoString (" ") + " (see --help)";
        return false;
    }

    options.inputPath = positional[0];
    options.outputPath = positional[1];
    return true;
}

juce::String helpText()
{
    // The defaults printed for --block, --tail and --bits (512, 0, 32) are RenderOptions' member
    // defaults.
    return "Usage: ombrevane-render INPUT OUTPUT [options]\n"
           "\n"
           "Runs an audio file through the Ombrevane tape delay and spring tank, offline.\n"
           "\n"
           "  INPUT               a WAV, AIFF, FLAC or Ogg Vorbis file, mono or stereo\n"
           "                      (mono is processed as mono)\n"
           "  OUTPUT              the WAV file to write, at the input's sample rate: a new\n"
           "                      file, or a regular file that it replaces (never the input,\n"
           "                      a folder, a device, a FIFO, a socket or a symbolic link).\n"
           "                      It is written without a name and put in place at the end,\n"
           "                      so a failed or killed run leaves nothing behind.\n"
           "\n"
           "Starting state (applied in this order, before processing starts, so the\n"
           "render begins settled):\n"
           + SharedOptionParser::helpText()
           + "\n"
             "Rendering:\n"
             "  --block N           frames per processing block (default 512; the last block\n"
             "                      may be shorter)\n"
             "  --tail SECONDS      silence appended to the input so echoes and the tank ring\n"
             "                      out (default 0)\n"
             "  --bypass FROM:TO    bypass the effect from FROM to TO seconds, as a host's\n"
             "                      bypass switch does: the input passes at unity while the\n"
             "                      echoes and the springs ring out; the switches crossfade\n"
             "                      over 15 ms and fall on exact frames. Repeatable\n"
             "  --tempo BPM         the tempo the note values of delaySync follow, in beats\n"
             "                      per minute from 20 to 999 (default 120)\n"
             "  --bits 16|24|32     output sample format: 16- or 24-bit integer, or 32-bit\n"
             "                      float (default 32)\n"
             "  --force, -y         replace OUTPUT even when it is write-protected (read-only)\n"
             "  --quiet             no progress bar (none is shown when stderr is not a\n"
             "                      terminal either)\n"
             "  --help              this text\n"
             "\n"
             "Numbers are decimal (\"0.25\", \"-3\", \"1e-3\"). Any bad argument or file gives\n"
             "one line on stderr and no output file. Exit status: 0 done, 1 a file could\n"
             "not be read or written, 2 a bad command line (an unknown option, a value that\n"
             "is not a number or out of its range, an unknown parameter ID), 130 or 143\n"
             "stopped by SIGINT or SIGTERM.\n"
             "\n"
             "Example:\n"
             "  ombrevane-render guitar.wav guitar-orchard.wav --patch \"06 - Infinite Orchard\" \\\n"
             "      --set mix=0.4 --tail 30\n";
}
} // namespace RenderOptionParser
