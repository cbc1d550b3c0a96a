// The two VU meters and the glowing spring-tank window. Neither keeps any
// state: the needle shows the processor's decaying peak level of the moment,
// and the springs follow the output level and the animation's spring phase.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "editor/InstrumentReadings.h"
#include "editor/RetroDrawing.h"

#include <cmath>

namespace
{
constexpr int scaleTicks = 9;
constexpr int firstRedTick = 7;   // -4.5 dB and 0 dB
constexpr int springCount = 3;
constexpr float tailDotSizes[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };

juce::Point<float> polar (juce::Point<float> c, float r, float theta)
{
    return { c.x + r * std::cos (theta), c.y + r * std::sin (theta) };
}

void drawScaleTicks (juce::Graphics& g, juce::Point<float> pivot, float radius)
{
    for (int i = 0; i < scaleTicks; ++i)
    {
        // The ticks span -2.35 to -0.79 radians in eight equal gaps of 0.195. With y pointing
        // down, tick 4 at about -1.57 points straight up.
        const float theta = -2.35f + 1.56f * (float) i / (float) (scaleTicks - 1);
        const bool major = i % 2 == 0;
        g.setColour (juce::Colour (i >= firstRedTick ? 0xffa83425 : 0xff493b2c));
        // Even ticks are major: 6 px long and 1.4 px thick, against 4 px and 0.8 px for the
        // others.
        g.drawLine ({ polar (pivot, radius - (major ? 6.0f : 4.0f), theta), polar (pivot, radius, theta) },
                    major ? 1.4f : 0.8f);
    }
}

// The window's background glow: a radial gradient from its centre out to its
// corners.
juce::ColourGradient windowGlow (juce::Rectangle<float> s, juce::Colour centre, juce::Colour rim)
{
    // Because the radius reaches the bottom-right corner, the full rim colour appears only at the
    // corners.
    return { centre, s.getCentre(), rim, s.getBottomRight(), true };
}

void drawScanlines (juce::Graphics& g, juce::Rectangle<float> s)
{
    g.setColour (juce::Colour (0x1a000000));

    // A 1-px line every 3 px, starting 2 px inside the top and rounded to whole pixels so the
    // lines stay sharp; a 48-px-high window gets 15 lines.
    for (float y = s.getY() + 2.0f; y < s.getBottom() - 2.0f; y += 3.0f)
        g.fillRect (juce::Rectangle<float> (s.getX() + 4.0f, (float) juce::roundToInt (y), s.getWidth() - 8.0f, 1.0f));
}

// One spring's wave across the window, and the travelling pulses on it.
struct SpringWave
{
    float centreY;
    float amplitude;
    float phase;   // the wave's offset at x0
    float x0;
    float x1;

    // 0.42 radians per pixel gives a wavelength of about 15 px.
    float yAt (float x) const { return centreY + amplitude * std::sin (phase + 0.42f * (x - x0)); }
    juce::Point<float> pointAlong (float u) const
    {
        const float x = x0 + u * (x1 - x0);
        return { x, yAt (x) };
    }

    juce::Path path() const
    {
        juce::Path wave;
        wave.startNewSubPath (x0, centreY);

        // Points every 2 px, stopping at the last one not past x1.
        for (int i = 1; x0 + 2.0f * (float) i <= x1; ++i)
        {
            const float x = x0 + 2.0f * (float) i;
            wave.lineTo (x, yAt (x));
        }

        return wave;
    }
};

void strokeSpring (juce::Graphics& g, const juce::Path& wave, const InstrumentReadings::SpringGlow& glow)
{
    // Three strokes, widest and faintest first, so the brighter core lies over the body and the
    // halo.
    const auto stroke = [&] (float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (wave, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };

    stroke (6.5f, juce::Colour (0xff35ff91).withAlpha (glow.haloAlpha()));
    stroke (3.2f, juce::Colour (0xff52f79b).withAlpha (glow.bodyAlpha()));
    stroke (1.2f, juce::Colour (0xffa9ffc4).withAlpha (glow.coreAlpha()));
}

void drawPulses (juce::Graphics& g, const SpringWave& wave, int spring, float springPhase, float springShimmer,
                 const InstrumentReadings::SpringGlow& glow)
{
    // Two pulses per spring, each a head with a tail of five dots.
    for (int m = 0; m < 2; ++m)
    {
        const float u = InstrumentReadings::pulsePosition (springPhase, spring, m);

        for (const float k : tailDotSizes)
        {
            // Dots widen with k from 3.92 px to 8.4 px, each half as tall as it is wide.
            const float width = 2.8f + 5.6f * k;
            g.setColour (juce::Colour (0xff8dffb6).withAlpha (glow.tailAlpha (k)));
            g.fillEllipse (juce::Rectangle<float> (width, width / 2.0f)
                               .withCentre (wave.pointAlong (InstrumentReadings::tailDotPosition (u, k))));
        }

        g.setColour (juce::Colour (0xffdcffe8).withAlpha (glow.pulseHeadAlpha (springShimmer)));
        g.fillEllipse (juce::Rectangle<float> (4.5f, 2.2f).withCentre (wave.pointAlong (u)));
    }
}
} // namespace

void LoopwrightAudioProcessorEditor::drawVuMeter (juce::Graphics& g, juce::Rectangle<float> b, float level,
                                                  const juce::String& label) const
{
    g.setColour (juce::Colour (0xff070b0e));
    // A dark ring 3 px beyond the bezel.
    g.fillEllipse (b.expanded (3.0f));
    g.setGradientFill ({ juce::Colour (0xffe0e3df), b.getTopLeft(), juce::Colour (0xff58686f), b.getBottomRight(), false });
    g.fillEllipse (b);

    const auto face = b.reduced (5.0f);
    g.setGradientFill ({ juce::Colour (0xfffff3cc), face.getTopLeft(), juce::Colour (0xffc9b98d), face.getBottomRight(),
                         false });
    g.fillEllipse (face);
    g.setColour (juce::Colour (0xff4b3d2c));
    g.drawEllipse (face, 1.2f);

    const juce::Point<float> pivot (face.getCentreX(), face.getBottom() - 11.0f);
    // For 68-px bounds the face is 58 px wide, so the scale radius is about 22.6 px and the pivot
    // sits 47 px below the face's top.
    const float radius = 0.39f * face.getWidth();
    drawScaleTicks (g, pivot, radius);

    const auto f = face.toNearestInt();
    g.setColour (juce::Colour (0xff46382a));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    // For a 58-px face the band is 20 px tall; jmax keeps it from going negative on small faces.
    g.drawText ("VU", juce::Rectangle<int> (f.getX(), f.getY() + 9, f.getWidth(), juce::jmax (0, f.getHeight() - 38)),
                juce::Justification::centred, true);
    // The label sits on the face between the scale and the pivot cap, clear
    // of the cap (a band centred 37 px below the face's top; the cap's top
    // lies 43.5 px below it).
    g.drawText (label, juce::Rectangle<int> (f.getX(), f.getY() + 30, f.getWidth(), juce::jmax (0, juce::jmin (14, f.getHeight() - 30))),
                juce::Justification::centred, true);

    // The needle swings over the printed face, its legends included.
    g.setColour (juce::Colour (0xff8d241c));
    // The needle stops 2 px short of the scale's outer edge.
    g.drawLine ({ pivot, polar (pivot, radius - 2.0f, InstrumentReadings::needleAngle (level)) }, 1.8f);
    g.setColour (juce::Colour (0xff3a2c21));
    // The cap is drawn last so it covers the needle's root.
    g.fillEllipse (RetroDrawing::disc (pivot, 7.0f));
}

void LoopwrightAudioProcessorEditor::drawSpringWindow (juce::Graphics& g) const
{
    const auto s = springWindowBounds;
    // A relaxed load: only the latest level is needed, with no ordering against other data.
    const auto glow = InstrumentReadings::springGlow (audioProcessor.outputLevel.load (std::memory_order_relaxed),
                                                      springPhase, springShimmer, springLight);

    g.setColour (juce::Colour (0xff05080a));
    // A dark frame 4 px beyond the window.
    g.fillRoundedRectangle (s.expanded (4.0f), 7.0f);

    // The background's centre moves between two greens by the backgroundGlow amount.
    const auto centre = juce::Colour (0xff102822).interpolatedWith (juce::Colour (0xff1d4435), glow.backgroundGlow());
    g.setGradientFill (windowGlow (s, centre, juce::Colour (0xff020706)));
    g.fillRoundedRectangle (s, 5.0f);
    g.setColour (juce::Colour (0xff788d87));
    g.drawRoundedRectangle (s, 5.0f, 1.5f);

    g.setColour (juce::Colour (0xffb8ffd2).withAlpha (glow.glintAlpha()));
    g.drawLine (s.getX() + 7.0f, s.getY() + 6.0f, s.getRight() - 7.0f, s.getY() + 6.0f, 1.0f);
    drawScanlines (g, s);

    for (int j = 0; j < springCount; ++j)
    {
        // Springs sit 13, 24 and 35 px below the window's top and run between 17-px insets. Their
        // phase is leftReelAngle times glow.drive, with each spring 0.8 radian apart.
        const SpringWave wave { s.getY() + 13.0f + 11.0f * (float) j, glow.amplitude,
                                leftReelAngle * glow.drive + 0.8f * (float) j, s.getX() + 17.0f, s.getRight() - 17.0f };

        strokeSpring (g, wave.path(), glow);
        drawPulses (g, wave, j, springPhase, springShimmer, glow);

        g.setColour (juce::Colour (0xff8ca49b));
        // End caps span 7 to 17 px in from each side, covering the wave's ends.
        g.fillRoundedRectangle ({ s.getX() + 7.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
        g.fillRoundedRectangle ({ s.getRight() - 17.0f, wave.centreY - 3.0f, 10.0f, 6.0f }, 2.0f);
    }

    // A vignette, transparent at the centre and darker towards the corners, stroked 4 px wide
    // inside the edge over everything drawn before it.
    g.setGradientFill (windowGlow (s, juce::Colour (0x00000000), juce::Colour (0x75000000)));
    g.drawRoundedRectangle (s.reduced (2.0f), 4.0f, 4.0f);
}
