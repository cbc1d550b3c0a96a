/*
 * Builds the text printed for a command-line request for usage or version. It returns an empty
 * string when neither flag is present, which tells the caller to start the program normally.
 */
#include "app/CommandLineAnswers.h"

namespace
{
juce::String helpText()
{
    return "Usage: ombrevane [--help | --version]\n"
           "\n"
           "Ombrevane, a tape-loop delay followed by a modelled spring-reverb tank.\n"
           "Opens the audio device chosen in its settings (ALSA or JACK; the default\n"
           "device at first start, with the input muted), plays the device's live input\n"
           "through the effect and shows the front panel in one window.\n"
           "\n"
           "  --help              this text\n"
           "  --version           the program's name and version\n"
           "\n"
           "The manual page (man ombrevane) tells where settings and patches are kept.\n";
}
} // namespace

namespace CommandLineAnswers
{
juce::String answerFor (const juce::StringArray& arguments, const juce::String& version)
{
    // --help is checked first, so it wins when both flags are given. contains() compares whole
    // arguments, so an argument such as "--helpme" asks for nothing.
    if (arguments.contains ("--help"))
        return helpText();

    if (arguments.contains ("--version"))
        return "Ombrevane " + version + "\n";

    return {};
}
} // namespace CommandLineAnswers
