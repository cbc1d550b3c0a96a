#pragma once

#include <juce_graphics/juce_graphics.h>

// The application's icon, drawn by the deck's own painting on a transparent
// square: a tape reel, and from 32 px up the loop idler beside it with the
// tape running from the reel to the idler.
namespace ApplicationIcon
{
    // Below this size the icon is the reel alone, as large as the square
    // allows: an idler there would be a dot and the tape a smudge.
    inline constexpr int smallestSizeWithIdler = 32;

    // The icon at `size` x `size` pixels. Large icons are the deck's own
    // drawing scaled; the lines are never drawn thinner than at half the
    // deck's size, so in small icons the rims and window outlines keep that
    // width while the wheels shrink inside them, and a 16 px reel still reads
    // as a reel rather than a grey disc.
    juce::Image draw (int size);
}
