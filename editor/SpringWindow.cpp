// The spring-tank window: its frame, the glowing springs and their pulses,
// and its part of the animation tick.

#include "editor/SpringWindow.h"

#include "editor/ClippedDrawing.h"
#include "editor/DeckAnimation.h"
#include "editor/InstrumentReadings.h"
#include "editor/SpringWave.h"
#include "parameters/ParameterIds.h"

#include <cmath>
#include <functional>

namespace
{
constexpr float frameWidth = 4.0f;
constexpr float frameCorner = 7.0f;
constexpr float windowCorner = 5.0f;
// Each tail dot is 2.8 + 5.6 × k wide and half as tall. k = 0.2 gives 3.92, and k = 1.0 gives 8.4.
constexpr float tailDotSizes[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };

// The window's background glow: a radial gradient from its centre out to its
// corners.
juce::ColourGradient windowGlow (juce::Rectangle<float> s, juce::Colour centre, juce::Colour rim)
{
    // The last argument makes the gradient radial. The rim colour is reached at the bottom-right
    // corner, and so at every corner by symmetry.
    return { centre, s.getCentre(), rim, s.getBottomRight(), true };
}

void drawScanlines (juce::Graphics& g, juce::Rectangle<float> s)
{
    g.setColour (juce::Colour (0x1a000000));

    // Scanlines run every 3 units from 2 below the top, each snapped to a whole-unit y and inset 4
    // at both sides.
    for (float y = s.getY() + 2.0f; y < s.getBottom() - 2.0f; y += 3.0f)
        g.fillRect (juce::Rectangle<float> (s.getX() + 4.0f, (float) juce::roundToInt (y), s.getWidth() - 8.0f, 1.0f));
}

void drawPulses (juce::Graphics& g, const SpringWave& wave, int spring, float springPhase, float springShimmer,
                 const InstrumentReadings::SpringGlow& glow)
{
    // Each spring carries two pulses, m = 0 and 1, each with its tail of five dots behind a
    // brighter head.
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
    // Raw boolean parameters count as on from 0.5 upward.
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
    // Setting paintedLook here gives the first advance a look to compare against before any paint
    // has happened.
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
    // The look is recorded at paint time, so advance repaints only when the look has moved away
    // from what is on screen.
    paintedLook = lookNow();

    const auto glow = InstrumentReadings::springGlow (audioProcessor.outputLevel.load (std::memory_order_relaxed),
                                                      springPhase, springShimmer, springLight);
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Kept pictures are used only at scales where landsOnWholePixels holds, such as 2, where 0.5 ×
    // 2 is exactly 1. Otherwise, or when drawingDirectly is set, everything is drawn directly.
    if (drawingDirectly || ! ScreenPixelPicture::landsOnWholePixels (scale))
        paintDirectly (g, glow);
    else
        paintFromKeptPictures (g, glow, scale);
}

juce::Colour SpringWindow::glowCentre (const InstrumentReadings::SpringGlow& glow)
{
    // The centre colour is blended between two fixed colours by the glow's backgroundGlow.
    return juce::Colour (0xff102822).interpolatedWith (juce::Colour (0xff1d4435), glow.backgroundGlow());
}

void SpringWindow::fillBackground (juce::Graphics& g, juce::Colour centre) const
{
    g.setGradientFill (windowGlow (window, centre, juce::Colour (0xff020706)));
    g.fillRoundedRectangle (window, windowCorner);
}

void SpringWindow::drawOutline (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0xff788d87));
    g.drawRoundedRectangle (window, windowCorner, 1.5f);
}

void SpringWindow::drawGlintAndScanlines (juce::Graphics& g, const InstrumentReadings::SpringGlow& glow) const
{
    const auto s = window;
    g.setColour (juce::Colour (0xffb8ffd2).withAlpha (glow.glintAlpha()));
    g.drawLine (s.getX() + 7.0f, s.getY() + 6.0f, s.getRight() - 7.0f, s.getY() + 6.0f, 1.0f);
    drawScanlines (g, s);
}

SpringWave SpringWindow::waveOf (int spring, const InstrumentReadings::SpringGlow& glow) const
{
    // Springs are spaced 11 apart from 13 below the window top; spring 2, for example, sits at top
    // + 35. The phase is the reel angle scaled by drive plus 0.8 per spring. The wave spans the
    // window inset by 17 on each side.
    return { window.getY() + 13.0f + 11.0f * (float) spring, glow.amplitude,
             reelAngle * glow.drive + 0.8f * (float) spring, window.getX() + 17.0f, window.getRight() - 17.0f };
}

void SpringWindow::drawPulsesAndEnds (juce::Graphics& g, const SpringWave& wave, int spring,
                                      const InstrumentReadings::SpringGlow& glow) const
{
    drawPulses (g, wave, spring, springPhase, springShimmer, glow);

    g.setColour (juce::Colour (0xff8ca49b));
    // The end caps are 10 × 6 blocks filling from 7 to 17 in from each side, so they meet the
    // wave's ends at x0 and x1.
    g.fillRoundedRectangle ({ window.getX() + 7.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
    g.fillRoundedRectangle ({ window.getRight() - 17.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
}

void SpringWindow::drawVignette (juce::Graphics& g) const
{
    g.setGradientFill (windowGlow (window, juce::Colour (0x00000000), juce::Colour (0x75000000)));
    // The vignette is a 4-thick stroke along the window reduced by 2, shaded by the same radial
    // gradient shape as the glow.
    g.drawRoundedRectangle (window.reduced (2.0f), 4.0f, 4.0f);
}

void SpringWindow::paintDirectly (juce::Graphics& g, const InstrumentReadings::SpringGlow& glow)
{
    // This order is background, outline, glint and scanlines, then each spring's strokes before
    // its pulses and end caps, then the vignette. paintFromKeptPictures keeps the same order.
    fillBackground (g, glowCentre (glow));
    drawOutline (g);
    drawGlintAndScanlines (g, glow);

    for (int j = 0; j < (int) springStrokes.size(); ++j)
    {
        const auto wave = waveOf (j, glow);
        SpringStrokes::drawDirectly (g, wave, glow);
        drawPulsesAndEnds (g, wave, j, glow);
    }

    drawVignette (g);
}

void SpringWindow::paintFromKeptPictures (juce::Graphics& g, const InstrumentReadings::SpringGlow& glow, float scale)
{
    // The window's inside is put together in a picture of the screen's
    // pixels, layer by layer as it is drawn directly, and copied once.
    const auto area = window.expanded (1.0f);

    // The picture persists between paints and is remade only when missing or when the scale
    // changes.
    if (picture.image.isNull() || picture.scale != scale)
        picture = ScreenPixelPicture (area, scale, juce::Image::ARGB);

    // The glow and the outline round it, kept per colour of the glow.
    const auto centre = glowCentre (glow);
    // The kept fill for the glow's current colour is chosen first, and the background is then
    // painted into the picture with the replacing mode.
    backgroundFor (centre.getARGB()).drawInto (picture, area, centre.getARGB(), [this, centre] (juce::Graphics& b)
    {
        fillBackground (b, centre);
        drawOutline (b);
    }, KeptFill::Into::replacing);

    {
        // The Graphics is scoped to this block, so drawing through it ends before the vignette is
        // added and the picture is copied out.
        juce::Graphics inside (picture.image);
        inside.addTransform (picture.fromCaller());
        drawGlintAndScanlines (inside, glow);

        for (int j = 0; j < (int) springStrokes.size(); ++j)
        {
            const auto wave = waveOf (j, glow);
            // Each spring has its own SpringStrokes with its own cached masks, while all of them
            // share one WaveColumns.
            springStrokes[(size_t) j].drawInto (picture, inside, wave, glow, waveColumns);
            drawPulsesAndEnds (inside, wave, j, glow);
        }
    }

    vignette.drawInto (picture, area, 0, [this] (juce::Graphics& v) { drawVignette (v); }, KeptFill::Into::blendedOver);
    picture.copyOnto (g);
}

KeptFill& SpringWindow::backgroundFor (juce::uint64 glowColour)
{
    // paintsSoFar serves as a clock: each lookup stamps the slot it returns.
    ++paintsSoFar;
    auto* chosen = &backgrounds.front();

    // The slot already holding this colour wins. Failing that, the least recently stamped slot
    // seen is chosen. For example, slots stamped 5, 2 and 7 with no match give the slot stamped 2.
    for (auto& kept : backgrounds)
    {
        if (kept.fill.holds (glowColour))
        {
            chosen = &kept;
            break;
        }

        if (kept.lastUsed < chosen->lastUsed)
            chosen = &kept;
    }

    chosen->lastUsed = paintsSoFar;
    return chosen->fill;
}

void SpringWindow::advance (float leftReelAngle)
{
    // Damping 0 gives a shimmer of 1, and damping 1 gives 0.2.
    springShimmer = 1.0f - 0.8f * rawParameterValue (ParameterIds::reverbDamping);

    const bool longRange = isOn (rawParameterValue (ParameterIds::reverbRange));
    const float size = rawParameterValue (ParameterIds::reverbSize);
    const float step = DeckAnimation::springPhaseStep (size, longRange,
                                                       audioProcessor.outputLevel.load (std::memory_order_relaxed));
    // The phase advances by a step that depends on size, range and output level, and wrapForward
    // keeps it within a cycle of 1.
    springPhase = DeckAnimation::wrapForward (springPhase + step, 1.0f);
    springLight = DeckAnimation::springLightStep (springLight, isOn (rawParameterValue (ParameterIds::reverbEnabled)),
                                                  size, longRange);
    reelAngle = leftReelAngle;

    // A repaint is requested only when the look differs from the one last painted.
    if (! (lookNow() == paintedLook))
        repaint();
}

SpringWindow::Look SpringWindow::lookNow() const
{
    const auto glow = InstrumentReadings::springGlow (audioProcessor.outputLevel.load (std::memory_order_relaxed),
                                                      springPhase, springShimmer, springLight);
    const bool lit = glow.light > 0.0f;

    // While the springs are dark, phase and shimmer are recorded as 0, so their drift alone never
    // asks for a repaint. The wave's shift is the reel angle scaled by drive, as in waveOf.
    return { glow.level, glow.light, lit ? springPhase : 0.0f, lit ? springShimmer : 0.0f, reelAngle * glow.drive };
}

bool SpringWindow::Look::operator== (const Look& other) const noexcept
{
    return level == other.level && light == other.light && phase == other.phase && shimmer == other.shimmer
           && waveShift == other.waveShift;
}

float SpringWindow::rawParameterValue (const char* parameterID) const
{
    // This reads the parameter's current value from the atomic that the processor's parameter tree
    // exposes for the ID.
    return audioProcessor.parameters.getRawParameterValue (parameterID)->load();
}

bool SpringWindow::hitTest (int x, int y)
{
    // Only points inside the window itself hit, after mapping into panel coordinates; the frame
    // round it does not.
    return window.contains (toPanel ({ (float) x, (float) y }));
}

juce::String SpringWindow::getTooltip()
{
    // The tooltip stays empty unless help text is being shown.
    return helpTextShown ? juce::String ("Spring tank window: the green springs react to the signal feeding the reverb.")
                         : juce::String();
}
