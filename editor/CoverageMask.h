#pragma once

#include "editor/ScreenPixelPicture.h"

#include <array>
#include <vector>

// How much of each screen pixel a stroked path covers, worked out once and
// blended in a colour on every paint: for a stroke whose colour changes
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

    // Whether it was made for this scale.
    bool fits (float scale) const { return coverage.image.isValid() && coverage.scale == scale; }

    // Blends the covered pixels in `colour` into `picture`, made in the
    // same coordinates at the same scale.
    void fillInto (ScreenPixelPicture& picture, juce::Colour colour) const;

    // The premultiplied colour as the renderer blends it into a pixel it
    // covers by `level` of 255 (each component scaled by level / 256, and at
    // full cover the colour itself), as the screen's pixels hold it.
    static std::array<juce::uint32, 256> shadesOf (juce::Colour colour);

private:
    ScreenPixelPicture coverage;   // one byte a pixel: 0 uncovered to 255 covered

    std::vector<ScreenPixelPicture::Run> covered;   // what a fill goes through
};
