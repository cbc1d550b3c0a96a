#pragma once

#include "editor/CoverageMask.h"
#include "editor/InstrumentReadings.h"
#include "editor/SpringWave.h"

#include <array>
#include <optional>

// A spring's glowing line: a wide faint halo, a body and a bright core
// stroked along its wave, each as bright as the glow of the moment.
//
// While the window is still, only the glow changes from frame to frame, so
// the strokes' coverage of the screen's pixels is worked out once for a
// wave and a scale and reused; a new wave (signal swells or runs it) or a
// new scale works it out afresh. The pixels are those of stroking directly.
class SpringStrokes
{
public:
    void draw (juce::Graphics&, const SpringWave&, const InstrumentReadings::SpringGlow&);

    // The same strokes, stroked along the wave at every call.
    static void drawDirectly (juce::Graphics&, const SpringWave&, const InstrumentReadings::SpringGlow&);

private:
    static constexpr int strokeCount = 3;

    std::optional<SpringWave> shapedFor;
    std::array<CoverageMask, strokeCount> coverage;
};
