#pragma once

#include "editor/ScreenPixelPicture.h"

// How much of each screen pixel a stroked path covers, worked out once and
// painted in a colour on every paint: for a stroke whose colour changes
// from frame to frame while its shape stays. Each pixel is blended as
// stroking the path blends a pixel its edge crosses (where stroking blends
// a run of equally covered pixels in one go, it rounds a pixel's colour
// differently by at most 1 in 255). It is kept in the screen's pixels (see
// ScreenPixelPicture for what that asks of the coordinates and the scale).
class CoverageMask
{
public:
    CoverageMask() = default;

    // The coverage of `path` stroked with `stroke`, on pixels `scale` times
    // finer than the path's coordinates.
    CoverageMask (const juce::Path& path, const juce::PathStrokeType& stroke, float scale);

    // Whether it was made for the scale `g` paints at.
    bool fits (juce::Graphics& g) const;

    // Paints the covered pixels in `colour`; `g` paints in the coordinates
    // the mask was made in.
    void fill (juce::Graphics& g, juce::Colour colour);

private:
    ScreenPixelPicture coverage;   // one byte a pixel: 0 uncovered to 255 covered
    juce::Image painted;           // the coverage in the colour of the last fill, on the same pixels
};
