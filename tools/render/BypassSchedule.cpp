/*
 * Turns the second-based bypass spans into frame spans once, at construction, and then answers two
 * questions for each frame: whether it is bypassed, and where that state next flips. The renderer
 * uses the second answer to cut its blocks at exact switch frames. parseSpan checks the
 * command-line text before any schedule is built, and whyItChangesNothing judges one span against
 * the render length so a warning can be given. Both go through frameAt, so their frame edges match
 * the schedule's.
 */
#include "tools/render/BypassSchedule.h"
#include "tools/common/SharedOptionParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// Rounds to the nearest frame: 2.5 s at 44100 Hz gives frame 110250.
int64_t frameAt (double seconds, double sampleRate) noexcept
{
    // Far beyond any file; keeps the conversion inside int64_t.
    const double frames = std::min (std::round (seconds * sampleRate), 9.0e18);
    return (int64_t) frames;
}

juce::String secondsText (double seconds)
{
    // The classic locale keeps the decimal point a dot whatever the user's locale, so 2.5 prints
    // as "2.5 s".
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << seconds;
    return text.str() + " s";
}
} // namespace

BypassSchedule::BypassSchedule (const std::vector<Span>& spans, double sampleRate)
{
    for (const auto& span : spans)
        frameSpans.push_back ({ frameAt (span.fromSeconds, sampleRate), frameAt (span.toSeconds, sampleRate) });
}

bool BypassSchedule::isBypassedAt (int64_t frame) const noexcept
{
    // Spans are half-open, from inclusive and to exclusive. Every span is scanned because spans
    // may overlap.
    return std::any_of (frameSpans.begin(), frameSpans.end(),
                        [frame] (const FrameSpan& span) { return span.from <= frame && frame < span.to; });
}

int64_t BypassSchedule::nextSwitchAfter (int64_t frame) const noexcept
{
    // Only edges where the state really flips count. With spans [0,100) and [50,150) and frame 10
    // (bypassed), edge 50 and edge 100 both stay bypassed, so the result is 150.
    const bool now = isBypassedAt (frame);
    int64_t next = std::numeric_limits<int64_t>::max();

    // The switch can only change at the edge of a span.
    for (const auto& span : frameSpans)
        for (const int64_t edge : { span.from, span.to })
            if (edge > frame && edge < next && isBypassedAt (edge) != now)
                next = edge;

    return next;
}

bool BypassSchedule::parseSpan (const juce::String& text, Span& span, juce::String& error)
{
    const int colon = text.indexOfChar (':');

    if (colon < 0
        || ! SharedOptionParser::parseNumber (text.substring (0, colon), span.fromSeconds)
        || ! SharedOptionParser::parseNumber (text.substring (colon + 1), span.toSeconds)
        || span.fromSeconds < 0.0 || span.toSeconds <= span.fromSeconds)
    {
        // One line for every malformed case: no colon, a side that is not a number, a negative
        // FROM, or TO not after FROM.
        error = "--bypass " + text + ": give the span as FROM:TO in seconds, with 0 <= FROM < TO (e.g. 2:3.5)";
        return false;
    }

    span.text = text;
    return true;
}

juce::String BypassSchedule::whyItChangesNothing (const Span& span, double sampleRate, int64_t totalFrames)
{
    const int64_t from = frameAt (span.fromSeconds, sampleRate);

    if (from >= totalFrames)
        return "starts after the render ends at " + secondsText ((double) totalFrames / sampleRate);

    // A very short span can round to zero frames: 1:1.00001 at 44100 Hz gives 44100 for both ends.
    if (from == frameAt (span.toSeconds, sampleRate))
        return "switches off and on again on the same frame at " + juce::String (sampleRate, 0) + " Hz";

    return {};
}
