// Cost of one animation tick of the spring window on its own: the tick moves
// the window on (pulses, glow, and with signal the waves, which run with the
// reels) and the window is painted, at scale 1 and 2, silent (the springs
// keep their shape and only their glow changes) and with signal (they are
// reshaped at every tick).

#include "editor/SpringWindow.h"
#include "tools/snapshot/OffscreenDisplay.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_SpringWindowTick (benchmark::State& state)
{
    OffscreenDisplay::detachFromAnyDisplay();
    LoopwrightAudioProcessor processor;
    processor.outputLevel.store ((float) state.range (1) / 100.0f);
    SpringWindow window (processor, { 174.0f, 580.0f, 534.0f, 48.0f });

    const auto scale = (float) state.range (0);
    juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) window.getWidth() * scale),
                         juce::roundToInt ((float) window.getHeight() * scale), true);
    float reelAngle = 0.0f;

    for (auto _ : state)
    {
        reelAngle += 0.07f;
        window.advance (reelAngle);

        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (scale));
        window.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (picture.getPixelAt (0, 0));
    }
}
} // namespace

// Arguments: the scale, the output level in percent.
BENCHMARK (BM_SpringWindowTick)->Args ({ 1, 0 })->Args ({ 1, 70 })->Args ({ 2, 0 })->Args ({ 2, 70 })
    ->Unit (benchmark::kMillisecond)->MinTime (1.0);
