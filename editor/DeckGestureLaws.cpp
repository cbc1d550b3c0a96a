#include "editor/DeckGestureLaws.h"

#include "editor/DelayModeRange.h"
#include "parameters/ParameterIds.h"

#include <juce_core/juce_core.h>

namespace DeckGestureLaws
{
namespace
{
constexpr float reelTrackLength = 2.0f * reelTravel;

// Guards the divisions by the press spread and by its complement, which are
// 0 with the reels fully together or fully apart at the press.
constexpr float smallestSpreadDivisor = 0.0001f;
} // namespace

const ReelNudge leftReelNudges[leftReelNudgeCount] = {
    { ParameterIds::wow, 0.2f },
    { ParameterIds::rate, -0.12f },
};

const ReelNudge rightReelNudges[rightReelNudgeCount] = {
    { ParameterIds::feedback, -0.3f },
    { ParameterIds::tone, -0.24f },
    { ParameterIds::drive, 0.16f },
};

HeadDrag dragHead (bool recordHead, float spacingAtPress, float centreOffsetAtPress, float dx)
{
    // Dragging the record head to the left widens the pair, as does dragging
    // the playback head to the right.
    const float widening = recordHead ? -dx : dx;

    HeadDrag drag;
    drag.spacing = juce::jlimit (minHeadSpacing, maxHeadSpacing, spacingAtPress + widening);

    // Half the widening moves the centre towards the grabbed head, so the
    // other head keeps its place.
    const float shift = (drag.spacing - spacingAtPress) / 2.0f * (recordHead ? -1.0f : 1.0f);
    const float limit = DelayModeRange::headTravelLimit (drag.spacing);
    drag.headCenterOffset = juce::jlimit (-limit, limit, centreOffsetAtPress + shift);

    drag.delayNorm = juce::jlimit (0.0f, 1.0f, (drag.spacing - minHeadSpacing) / (maxHeadSpacing - minHeadSpacing));
    return drag;
}

float reelSpread (float leftReelOffset, float rightReelOffset)
{
    return juce::jlimit (0.0f, 1.0f, (rightReelOffset - leftReelOffset + reelTrackLength) / (2.0f * reelTrackLength));
}

float delayNormForSpread (float spread, float spreadAtPress, float delayNormAtPress)
{
    const float n = spread < spreadAtPress
                        ? spread / juce::jmax (spreadAtPress, smallestSpreadDivisor) * delayNormAtPress
                        : delayNormAtPress
                              + (spread - spreadAtPress) * (1.0f - delayNormAtPress)
                                    / juce::jmax (1.0f - spreadAtPress, smallestSpreadDivisor);
    return juce::jlimit (0.0f, 1.0f, n);
}

float reelOffsetForDrag (float offsetAtPress, float dx)
{
    return juce::jlimit (-reelTravel, reelTravel, offsetAtPress + dx);
}

float outwardReelMove (bool leftReel, float previousOffset, float newOffset)
{
    return (leftReel ? previousOffset - newOffset : newOffset - previousOffset) / reelTrackLength;
}

float nudged (float normalisedValue, float gain, float outwardMove)
{
    return juce::jlimit (0.0f, 1.0f, normalisedValue + gain * outwardMove);
}

float pluckTargetForPull (float dy)
{
    return juce::jlimit (-1.0f, 1.0f, dy / pluckPullForFull);
}
} // namespace DeckGestureLaws
