#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// When the renderer switches the effect to bypass (with trails), as a host's
// bypass switch would: spans of time given as seconds on the command line,
// found frame by frame at the input's sample rate. Spans may overlap; a frame
// inside any of them is bypassed.
class BypassSchedule
{
public:
    struct Span
    {
        double fromSeconds = 0.0;
        double toSeconds = 0.0;
        juce::String text; // "FROM:TO" as given
    };

    BypassSchedule (const std::vector<Span>& spans, double sampleRate);

    bool isBypassedAt (int64_t frame) const noexcept;

    // The first frame after `frame` at which the switch changes, or
    // INT64_MAX when it never changes again.
    int64_t nextSwitchAfter (int64_t frame) const noexcept;

    // Reads "FROM:TO" (seconds, 0 <= FROM < TO); false with `error` set when
    // the text is not such a span.
    static bool parseSpan (const juce::String& text, Span& span, juce::String& error);

    // Why `span` changes nothing in a render of `totalFrames` frames at
    // `sampleRate`, in words that follow the span ("starts after the render
    // ends at 2 s"): it starts at or after the end, or both its switches
    // fall on one frame. Empty when it changes something.
    static juce::String whyItChangesNothing (const Span& span, double sampleRate, int64_t totalFrames);

private:
    struct FrameSpan
    {
        int64_t from;
        int64_t to;   // the first frame after the span
    };

    std::vector<FrameSpan> frameSpans;
};
