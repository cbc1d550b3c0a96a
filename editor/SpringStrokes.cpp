/*
 * Strokes a spring's wave three times, halo, body and core, each coloured with an alpha taken from
 * the glow of the moment. Each paint takes one of three routes. A shape that changed since the
 * previous call goes through the shared WaveColumns, or through direct stroking if that fails. A
 * shape that held reuses three CoverageMasks, rebuilt only when the wave or scale no longer
 * matches. lastPainted records the previous call's wave and scale, so "held" means held since the
 * previous call to drawInto.
 */
#include "editor/SpringStrokes.h"

namespace
{
struct Stroke
{
    float thickness;
    juce::Colour colour;
    // This is a pointer to the SpringGlow member that gives this stroke's alpha; colourOf calls it
    // on the current glow.
    float (InstrumentReadings::SpringGlow::*alpha)() const noexcept;
};

// Halo, body and core, widest first.
const Stroke strokes[] = {
    { 6.5f, juce::Colour (0xff35ff91), &InstrumentReadings::SpringGlow::haloAlpha },
    { 3.2f, juce::Colour (0xff52f79b), &InstrumentReadings::SpringGlow::bodyAlpha },
    { 1.2f, juce::Colour (0xffa9ffc4), &InstrumentReadings::SpringGlow::coreAlpha },
};

juce::PathStrokeType strokeType (const Stroke& stroke)
{
    // Mitered joins and butt ends are used for all three strokes, here and in drawDirectly alike.
    return { stroke.thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

juce::Colour colourOf (const Stroke& stroke, const InstrumentReadings::SpringGlow& glow)
{
    return stroke.colour.withAlpha ((glow.*stroke.alpha)());
}
} // namespace

void SpringStrokes::drawInto (ScreenPixelPicture& picture, juce::Graphics& pictureGraphics, const SpringWave& wave,
                              const InstrumentReadings::SpringGlow& glow, WaveColumns& columns)
{
    const auto scale = picture.scale;
    // The comparison must come before lastPainted is overwritten. On the first call lastPainted is
    // empty, so the shape never counts as held.
    const bool shapeHeld = lastPainted == Shape { wave, scale };
    lastPainted = Shape { wave, scale };

    // A wave that moves at every tick (signal runs it) is put together from
    // kept columns: the whole coverage is worked out only for a shape that
    // has held since the paint before.
    if (! shapeHeld)
    {
        const std::array<juce::PathStrokeType, strokeCount> types { strokeType (strokes[0]), strokeType (strokes[1]),
                                                                    strokeType (strokes[2]) };
        const std::array<juce::Colour, strokeCount> colours { colourOf (strokes[0], glow), colourOf (strokes[1], glow),
                                                              colourOf (strokes[2], glow) };

        // When the columns cannot produce the strokes, the path is stroked through the picture's
        // own Graphics instead.
        if (! columns.drawInto (picture, wave, types, colours))
            drawDirectly (pictureGraphics, wave, glow);

        return;
    }

    // The masks are rebuilt when the wave differs from the one they were made for, or when they no
    // longer fit the scale. Only the first mask is checked because all three are always built
    // together.
    if (! (shapedFor == wave && coverage.front().fits (scale)))
    {
        const auto path = wave.path();

        for (int i = 0; i < strokeCount; ++i)
            coverage[(size_t) i] = CoverageMask (path, strokeType (strokes[i]), scale);

        shapedFor = wave;
    }

    // On a held shape, only the colours, and so the glow, are applied afresh at each paint.
    for (int i = 0; i < strokeCount; ++i)
        coverage[(size_t) i].fillInto (picture, colourOf (strokes[i], glow));
}

void SpringStrokes::drawDirectly (juce::Graphics& g, const SpringWave& wave, const InstrumentReadings::SpringGlow& glow)
{
    const auto path = wave.path();

    for (const auto& stroke : strokes)
    {
        g.setColour (colourOf (stroke, glow));
        g.strokePath (path, strokeType (stroke));
    }
}
