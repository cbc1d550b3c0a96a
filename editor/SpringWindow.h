#pragma once

#include "editor/KeptFill.h"
#include "editor/PanelPart.h"
#include "editor/SpringStrokes.h"
#include "editor/SpringWave.h"
#include "plugin/LoopwrightAudioProcessor.h"

#include <array>

// The spring-tank window at the top of the tank section: three glowing
// springs whose waves swell with the output level and run with the reels,
// carrying travelling light pulses; the window glows brighter with signal,
// high DAMPING dims the pulses, and with TANK POWER off its light dies away
// with the tank's tail and the springs rest dark.
//
// The dark frame never changes and goes into the panel's cached face;
// everything inside it is drawn from the state of the moment, put together
// in a picture of the screen's pixels and copied at once: the background
// glow and the outline copied from their fill while the glow's colour and
// the scale stay, the springs' strokes from their kept coverage
// (SpringStrokes), the vignette from its fill; the glint, the scanlines,
// the pulses and the spring ends drawn onto it. Drawing directly, every
// layer is drawn onto the screen shape by shape. The tick
// repaints the window only when what it shows has changed (a dark, silent
// window never).
class SpringWindow : public PanelPart,
                     public juce::TooltipClient
{
public:
    // `window`: the window's rectangle on the panel, inside its frame.
    SpringWindow (LoopwrightAudioProcessor&, juce::Rectangle<float> window);

    void paintStaticLayer (juce::Graphics&) const override;
    void excludeWhatItCovers (juce::Graphics&) const override;
    void paint (juce::Graphics&) override;

    // The window's part of the 30 Hz tick: the pulse phase, the shimmer and
    // the tank's light move on; the waves run with the left reel's angle.
    void advance (float leftReelAngle);

    float getSpringPhase() const noexcept { return springPhase; }     // cycles, 0 to 1
    float getSpringShimmer() const noexcept { return springShimmer; } // 1 - 0.8 damping
    float getSpringLight() const noexcept { return springLight; }     // 0 dark to 1 lit

    // Its help text answers inside the window only, while shown.
    bool hitTest (int x, int y) override;
    juce::String getTooltip() override;
    void showHelpText (bool shown) { helpTextShown = shown; }

    juce::Rectangle<float> getWindowBounds() const noexcept { return window; }

    // Draws everything in the window directly, shape by shape, at every
    // paint, instead of from kept pictures and coverage.
    void setDrawingDirectly (bool direct) { drawingDirectly = direct; }

private:
    // Everything the window's picture is made from, with what cannot show
    // left out (a dark window shows no pulse, a silent one no running wave).
    struct Look
    {
        float level, light, phase, shimmer, waveShift;
        bool operator== (const Look& other) const noexcept;
    };

    Look lookNow() const;

    void paintDirectly (juce::Graphics&, const InstrumentReadings::SpringGlow&);
    void paintFromKeptPictures (juce::Graphics&, const InstrumentReadings::SpringGlow&, float scale);

    // The window's layers, in drawing order.
    static juce::Colour glowCentre (const InstrumentReadings::SpringGlow&);
    void fillBackground (juce::Graphics&, juce::Colour centre) const;
    void drawOutline (juce::Graphics&) const;
    void drawGlintAndScanlines (juce::Graphics&, const InstrumentReadings::SpringGlow&) const;
    SpringWave waveOf (int spring, const InstrumentReadings::SpringGlow&) const;
    void drawPulsesAndEnds (juce::Graphics&, const SpringWave&, int spring, const InstrumentReadings::SpringGlow&) const;
    void drawVignette (juce::Graphics&) const;

    float rawParameterValue (const char* parameterID) const;

    LoopwrightAudioProcessor& audioProcessor;
    const juce::Rectangle<float> window;
    float springPhase = 0.0f;
    float springShimmer = 0.6f;
    float springLight = 1.0f;   // the tank's light: 1 while on, dying away with its tail once off
    float reelAngle = 0.0f;     // the left reel's angle, which the waves run with
    bool helpTextShown = true;
    Look paintedLook {};
    std::array<SpringStrokes, 3> springStrokes;   // top to bottom
    WaveColumns waveColumns;                      // the running springs' kept columns
    ScreenPixelPicture picture;                   // the window's inside, put together from what is kept
    // The glow behind the springs and the outline, kept for the few
    // colours the glow takes in turn (at rest it swells through about nine).
    struct KeptBackground
    {
        KeptFill fill;
        juce::uint64 lastUsed = 0;
    };

    KeptFill& backgroundFor (juce::uint64 glowColour);

    std::array<KeptBackground, 12> backgrounds;
    juce::uint64 paintsSoFar = 0;
    KeptFill vignette;                            // the shadow round the window's inside edge
    bool drawingDirectly = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpringWindow)
};
