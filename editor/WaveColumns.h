#pragma once

#include "editor/ScreenPixelPicture.h"
#include "editor/SpringWave.h"

#include <array>
#include <unordered_map>
#include <vector>

// A running spring's three strokes (halo, body, core) put together from
// kept columns of their coverage, for a wave that changes its shape from
// paint to paint.
//
// The wave passes through a point every 2 px, so across the spring it is
// one shape shifted along: the strokes over 4 px of it (two points) are
// decided by the wave's amplitude and its phase at the first of those
// points alone. Each such column is stroked once, for the amplitude rounded
// to a sixteenth of a pixel and the phase to one of 512 steps of a turn,
// and kept; a spring is then put together from its columns, with a column
// of its own for each end, and blended in the strokes' colours of the
// moment. A stroke edge lies at most about a sixteenth of a pixel from
// where stroking the wave directly would put it.
class WaveColumns
{
public:
    static constexpr int phaseSteps = 512;
    static constexpr int amplitudeStepsPerPixel = 16;
    static constexpr int strokeCount = 3;

    // Blends the wave's strokes (widest first) in their colours into
    // `picture`, whose coordinates the wave is in, as stroking the wave onto
    // it would. False, changing nothing, where the columns would not land on
    // whole pixels: the caller strokes the wave directly.
    bool drawInto (ScreenPixelPicture& picture, const SpringWave& wave,
                   const std::array<juce::PathStrokeType, strokeCount>& strokes,
                   const std::array<juce::Colour, strokeCount>& colours);

private:
    enum class Kind { start, middle, end };

    // The strokes' coverage over a run of whole screen columns: three
    // levels (0 to 255) a pixel, halo, body and core, row by row.
    struct Column
    {
        int left = 0, top = 0, width = 0, height = 0;   // screen pixels from the column's anchor
        std::vector<juce::uint8> levels;
    };

    // How the springs are cut into columns on the screen's pixels: the same
    // for every spring of the window at one scale.
    struct Cut
    {
        float scale = 0.0f;
        float offsetX = 0.0f;   // where the spring's start lies within its screen pixel
        int columnWidth = 0;    // screen pixels for 4 px of the wave
        int points = 0;         // points on the wave after its start
        int firstEnd = 0;       // the first column drawn with the end
        bool operator== (const Cut& other) const noexcept
        {
            return scale == other.scale && offsetX == other.offsetX && columnWidth == other.columnWidth
                   && points == other.points && firstEnd == other.firstEnd;
        }
    };

    static bool cutOf (const SpringWave&, float scale, Cut&);
    const Column& columnFor (Kind, float offsetY, float amplitude, float phase,
                             const std::array<juce::PathStrokeType, strokeCount>&);
    Column strokeColumn (Kind, float offsetY, float amplitude, float phase,
                         const std::array<juce::PathStrokeType, strokeCount>&) const;

    Cut cut;
    std::unordered_map<juce::uint64, Column> kept;   // by kind, line offset, amplitude and phase steps
    size_t keptBytes = 0;
};
