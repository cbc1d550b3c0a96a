#pragma once

#include <juce_graphics/juce_graphics.h>

// Blending one premultiplied pixel over another by hand, with the
// renderer's own arithmetic (juce::PixelARGB::blend), for pictures put
// together outside juce::Graphics.
namespace PixelBlend
{
    inline juce::uint32 over (juce::uint32 below, juce::uint32 above) noexcept
    {
        const auto clampComponents = [] (juce::uint32 x) noexcept
        { return (x | (0x01000100u - ((x >> 8) & 0x00ff00ffu))) & 0x00ff00ffu; };

        const juce::uint32 alpha = 0x100u - (above >> 24);
        const auto rb = (above & 0x00ff00ffu) + ((((below & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto ag = ((above >> 8) & 0x00ff00ffu) + (((((below >> 8) & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        return clampComponents (rb) | (clampComponents (ag) << 8);
    }

    // The pixel at (x, y) of an ARGB picture, as the screen's pixels hold it.
    inline juce::uint32* pixelAt (const juce::Image::BitmapData& picture, int x, int y) noexcept
    {
        return reinterpret_cast<juce::uint32*> (picture.getPixelPointer (x, y));
    }
}
