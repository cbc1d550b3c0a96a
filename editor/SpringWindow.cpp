// The spring-tank window: its frame, the glowing springs and their pulses,
// and its part of the animation tick.

#include "editor/SpringWindow.h"

#include "editor/ClippedDrawing.h"
#include "editor/DeckAnimation.h"
#include "editor/InstrumentReadings.h"
#include "editor/SpringWave.h"
#include "parameters/ParameterIds.h"

#include <cmath>

namespace
{
constexpr float frameWidth = 4.0f;
constexpr float frameCorner = 7.0f;
constexpr float windowCorner = 5.0f;
constexpr float tailDotSizes[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };

// The window's background glow: a radial gradient from its centre out to its
// corners.
juce::ColourGradient windowGlow (juce::Rectangle<float> s, juce::Colour centre, juce::Colour rim)
{
    return { centre, s.getCentre(), rim, s.getBottomRight(), true };
}

void drawScanlines (juce::Graphics& g, juce::Rectangle<float> s)
{
    g.setColour (juce::Colour (0x1a000000));

    for (float y = s.getY() + 2.0f; y < s.getBottom() - 2.0f; y += 3.0f)
        g.fillRect (juce::Rectangle<float> (s.getX() + 4.0f, (float) juce::roundToInt (y), s.getWidth() - 8.0f, 1.0f));
}

void drawPulses (juce::Graphics& g, const SpringWave& wave, int spring, float springPhase, float springShimmer,
                 const InstrumentReadings::SpringGlow& glow)
{
    for (int m = 0; m < 2; ++m)
    {
        const float u = InstrumentReadings::pulsePosition (springPhase, spring, m);

        for (const float k : tailDotSizes)
        {
            const float width = 2.8f + 5.6f * k;
            g.setColour (juce::Colour (0xff8dffb6).withAlpha (glow.tailAlpha (k)));
            g.fillEllipse (juce::Rectangle<float> (width, width / 2.0f)
                               .withCentre (wave.pointAlong (InstrumentReadings::tailDotPosition (u, k))));
        }

        g.setColour (juce::Colour (0xffdcffe8).withAlpha (glow.pulseHeadAlpha (springShimmer)));
        g.fillEllipse (juce::Rectangle<float> (4.5f, 2.2f).withCentre (wave.pointAlong (u)));
    }
}
bool isOn (float rawBoolValue)
{
    return rawBoolValue >= 0.5f;
}
} // namespace

SpringWindow::SpringWindow (LoopwrightAudioProcessor& processor, juce::Rectangle<float> windowBounds)
    : audioProcessor (processor), window (windowBounds)
{
    // The frame, and a pixel beyond where its corners are smoothed.
    setBounds (window.expanded (frameWidth + 1.0f).getSmallestIntegerContainer());

    // A panel opened on a tank that is off cannot know its tail: it starts dark.
    springLight = isOn (rawParameterValue (ParameterIds::reverbEnabled)) ? 1.0f : 0.0f;
    paintedLook = lookNow();
}

void SpringWindow::paintStaticLayer (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0xff05080a));
    g.fillRoundedRectangle (window.expanded (frameWidth), frameCorner);
}

// The window's background glow is opaque and drawn first.
void SpringWindow::excludeWhatItCovers (juce::Graphics& g) const
{
    ClippedDrawing::excludeCoveredBy (g, window, windowCorner);
}

void SpringWindow::paint (juce::Graphics& g)
{
    usePanelCoordinates (g);
    paintedLook = lookNow();

    const auto s = window;
    const auto glow = InstrumentReadings::springGlow (audioProcessor.outputLevel.load (std::memory_order_relaxed),
                                                      springPhase, springShimmer, springLight);

    const auto centre = juce::Colour (0xff102822).interpolatedWith (juce::Colour (0xff1d4435), glow.backgroundGlow());
    background.draw (g, s, centre.getARGB(), [&] (juce::Graphics& b)
    {
        b.setGradientFill (windowGlow (s, centre, juce::Colour (0xff020706)));
        b.fillRoundedRectangle (s, windowCorner);
    });
    g.setColour (juce::Colour (0xff788d87));
    g.drawRoundedRectangle (s, windowCorner, 1.5f);

    g.setColour (juce::Colour (0xffb8ffd2).withAlpha (glow.glintAlpha()));
    g.drawLine (s.getX() + 7.0f, s.getY() + 6.0f, s.getRight() - 7.0f, s.getY() + 6.0f, 1.0f);
    drawScanlines (g, s);

    for (int j = 0; j < (int) springStrokes.size(); ++j)
    {
        const SpringWave wave { s.getY() + 13.0f + 11.0f * (float) j, glow.amplitude,
                                reelAngle * glow.drive + 0.8f * (float) j, s.getX() + 17.0f, s.getRight() - 17.0f };

        springStrokes[(size_t) j].draw (g, wave, glow);
        drawPulses (g, wave, j, springPhase, springShimmer, glow);

        g.setColour (juce::Colour (0xff8ca49b));
        g.fillRoundedRectangle ({ s.getX() + 7.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
        g.fillRoundedRectangle ({ s.getRight() - 17.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
    }

    g.setGradientFill (windowGlow (s, juce::Colour (0x00000000), juce::Colour (0x75000000)));
    g.drawRoundedRectangle (s.reduced (2.0f), 4.0f, 4.0f);
}

void SpringWindow::advance (float leftReelAngle)
{
    springShimmer = 1.0f - 0.8f * rawParameterValue (ParameterIds::reverbDamping);

    const bool longRange = isOn (rawParameterValue (ParameterIds::reverbRange));
    const float size = rawParameterValue (ParameterIds::reverbSize);
    const float step = DeckAnimation::springPhaseStep (size, longRange,
                                                       audioProcessor.outputLevel.load (std::memory_order_relaxed));
    springPhase = DeckAnimation::wrapForward (springPhase + step, 1.0f);
    springLight = DeckAnimation::springLightStep (springLight, isOn (rawParameterValue (ParameterIds::reverbEnabled)),
                                                  size, longRange);
    reelAngle = leftReelAngle;

    if (! (lookNow() == paintedLook))
        repaint();
}

SpringWindow::Look SpringWindow::lookNow() const
{
    const auto glow = InstrumentReadings::springGlow (audioProcessor.outputLevel.load (std::memory_order_relaxed),
                                                      springPhase, springShimmer, springLight);
    const bool lit = glow.light > 0.0f;

    return { glow.level, glow.light, lit ? springPhase : 0.0f, lit ? springShimmer : 0.0f, reelAngle * glow.drive };
}

bool SpringWindow::Look::operator== (const Look& other) const noexcept
{
    return level == other.level && light == other.light && phase == other.phase && shimmer == other.shimmer
           && waveShift == other.waveShift;
}

float SpringWindow::rawParameterValue (const char* parameterID) const
{
    return audioProcessor.parameters.getRawParameterValue (parameterID)->load();
}

bool SpringWindow::hitTest (int x, int y)
{
    return window.contains (toPanel ({ (float) x, (float) y }));
}

juce::String SpringWindow::getTooltip()
{
    return helpTextShown ? juce::String ("Spring tank window: the green springs react to the signal feeding the reverb.")
                         : juce::String();
}
