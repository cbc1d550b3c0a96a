#pragma once

#include "editor/CoverageMask.h"
#include "editor/InstrumentReadings.h"
#include "editor/SpringWave.h"
#include "editor/WaveColumns.h"

#include <array>
#include <optional>

// A spring's glowing line: a wide faint halo, a body and a bright core
// stroked along its wave, each as bright as the glow of the moment.
//
// While the window is still, only the glow changes from frame to frame, so
// once a wave has held its shape at a scale from one paint to the next, the
// strokes' coverage of the screen's pixels is worked out and reused until
// the wave or the scale changes (the pixels are those of stroking directly,
// see CoverageMask for a rounding of 1 in 255); a wave that changes at every
// paint (signal swells and runs it) is put together from kept columns of
// its strokes (WaveColumns, shared by the window's springs).
class SpringStrokes
{
public:
    // Blends the strokes into `picture` (the window's, in the screen's
    // pixels), which `pictureGraphics` paints onto in the wave's
    // coordinates.
    void drawInto (ScreenPixelPicture& picture, juce::Graphics& pictureGraphics, const SpringWave&,
                   const InstrumentReadings::SpringGlow&, WaveColumns&);

    // The same strokes, stroked along the wave at every call.
    static void drawDirectly (juce::Graphics&, const SpringWave&, const InstrumentReadings::SpringGlow&);

private:
    static constexpr int strokeCount = 3;

    struct Shape
    {
        SpringWave wave;
        float scale;
        bool operator== (const Shape& other) const noexcept { return wave == other.wave && scale == other.scale; }
    };

    std::optional<Shape> lastPainted;
    std::optional<SpringWave> shapedFor;   // what the coverage is of
    std::array<CoverageMask, strokeCount> coverage;
};
