#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// One spring's wave across the spring window, and the points along it that
// the travelling pulses ride on.
struct SpringWave
{
    float centreY;
    float amplitude;
    float phase;   // the wave's offset at x0
    float x0;
    float x1;

    float yAt (float x) const { return centreY + amplitude * std::sin (phase + 0.42f * (x - x0)); }

    juce::Point<float> pointAlong (float u) const
    {
        const float x = x0 + u * (x1 - x0);
        return { x, yAt (x) };
    }

    // The wave drawn through a point every 2 px, from the spring's end at x0.
    juce::Path path() const
    {
        juce::Path wave;
        wave.startNewSubPath (x0, centreY);

        for (int i = 1; x0 + 2.0f * (float) i <= x1; ++i)
        {
            const float x = x0 + 2.0f * (float) i;
            wave.lineTo (x, yAt (x));
        }

        return wave;
    }

    bool operator== (const SpringWave& other) const noexcept
    {
        return centreY == other.centreY && amplitude == other.amplitude && phase == other.phase && x0 == other.x0
               && x1 == other.x1;
    }
};
