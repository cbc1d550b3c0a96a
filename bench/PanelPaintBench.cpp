// Cost of painting the front panel: the whole panel into an image at scale 1
// and 2, and the four regions one animation tick repaints (the deck band, the
// two meters and the spring window) painted together with the clip set to
// them, as the windowing system hands a tick's repaint to the editor. The
// idle tick is the panel's own steady state: its timer steps, and only the
// areas its parts then ask to have repainted are painted.

#include "editor/LoopwrightAudioProcessorEditor.h"
#include "tools/snapshot/OffscreenDisplay.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace
{
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// A processor and its panel with signal on the meters and the default patch.
struct PanelFixture
{
    PanelFixture()
    {
        OffscreenDisplay::detachFromAnyDisplay();
        processor.inputLevel.store (0.4f);
        processor.outputLevel.store (0.7f);
        editor = std::make_unique<LoopwrightAudioProcessorEditor> (processor);
        editor->setPanelSize (100);   // the design size, whatever the user chose
    }

    LoopwrightAudioProcessor processor;
    std::unique_ptr<LoopwrightAudioProcessorEditor> editor;
};

// The regions one tick repaints, at the panel's fixed layout.
juce::RectangleList<int> tickRegions (const juce::Component& panel)
{
    const auto local = panel.getLocalBounds();
    juce::RectangleList<int> regions;
    regions.add (juce::Rectangle<int> (140, 94, 480, 158).expanded (100, 8).getIntersection (local));
    regions.add (juce::Rectangle<int> (111, 23, 68, 68).expanded (4).getIntersection (local));
    regions.add (juce::Rectangle<int> (581, 23, 68, 68).expanded (4).getIntersection (local));
    regions.add (juce::Rectangle<int> (174, 580, 534, 48).expanded (5).getIntersection (local));
    return regions;
}

void paintPanel (benchmark::State& state, bool onlyTickRegions)
{
    PanelFixture fixture;
    auto& editor = *fixture.editor;
    const auto scale = (float) state.range (0);
    juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale),
                         juce::roundToInt ((float) editor.getHeight() * scale), true);
    const auto regions = tickRegions (editor);
    const double cpuStart = threadCpuSeconds();

    for (auto _ : state)
    {
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (scale));

        if (onlyTickRegions)
            g.reduceClipRegion (regions);

        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (picture.getPixelAt (0, 0));
    }

    // Counted on this thread's CPU clock, so other processes sharing the
    // machine do not inflate the figures.
    const double cpuMs = (threadCpuSeconds() - cpuStart) * 1.0e3 / (double) state.iterations();
    state.counters["cpu_ms"] = cpuMs;
    state.counters["core_pct_at_30Hz"] = cpuMs * 30.0 / 10.0;
}

void BM_PaintWholePanel (benchmark::State& state)       { paintPanel (state, false); }
void BM_PaintAnimationTick (benchmark::State& state)    { paintPanel (state, true); }

// Collects the areas the panel asks to have repainted, in its own pixels, as
// a window collects them before painting.
class RepaintCollector : public juce::CachedComponentImage
{
public:
    juce::RectangleList<int> areas;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.add ({ 0, 0, 1 << 16, 1 << 16 }); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
    void releaseResources() override {}
};

void BM_PaintIdleTick (benchmark::State& state)
{
    PanelFixture fixture;
    auto& editor = *fixture.editor;
    auto* collector = new RepaintCollector;
    editor.setVisible (true);
    editor.setCachedComponentImage (collector);   // the editor owns it

    const auto scale = (float) state.range (0);
    juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale),
                         juce::roundToInt ((float) editor.getHeight() * scale), true);

    const auto tick = [&]
    {
        editor.timerCallback();
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (collector->areas);
        collector->areas.clear();
        editor.paintEntireComponent (g, true);
    };

    // The face cached and the meters' needles settled on their levels.
    collector->areas.add (editor.getLocalBounds());
    for (int i = 0; i < 60; ++i)
        tick();

    const double cpuStart = threadCpuSeconds();

    for (auto _ : state)
    {
        tick();
        benchmark::DoNotOptimize (picture.getPixelAt (0, 0));
    }

    const double cpuMs = (threadCpuSeconds() - cpuStart) * 1.0e3 / (double) state.iterations();
    state.counters["cpu_ms"] = cpuMs;
    state.counters["core_pct_at_30Hz"] = cpuMs * 30.0 / 10.0;
}
} // namespace

BENCHMARK (BM_PaintWholePanel)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PaintAnimationTick)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_PaintIdleTick)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->MinTime (2.0);
