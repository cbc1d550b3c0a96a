#pragma once

// How mouse movement on the deck turns into head spacing, head position,
// reel offsets and parameter values, as plain numbers. Delays here are
// normalised in the range of the current delay mode (DelayModeRange.h), the
// same as the head spacing: 0 at the range's start, 1 at its end.
namespace DeckGestureLaws
{
    inline constexpr float minHeadSpacing = 22.0f;    // px between the head centres
    inline constexpr float maxHeadSpacing = 330.0f;
    inline constexpr float reelTravel = 90.0f;        // px either way from home
    inline constexpr float pluckPullForFull = 28.0f;  // px of pull for a full pluck

    struct HeadDrag
    {
        float spacing = minHeadSpacing;
        float headCenterOffset = 0.0f;
        float delayNorm = 0.0f;
    };

    // A head dragged `dx` px sideways since the press. The grabbed head
    // follows the mouse and the other stays put, until the pair's centre
    // reaches the travel limit of the new spacing; from there the centre stops
    // and both heads move. The spacing stops at 22 and 330 px.
    HeadDrag dragHead (bool recordHead, float spacingAtPress, float centreOffsetAtPress, float dx);

    // 0.5 with both reels at home, 1 fully apart, 0 fully together.
    float reelSpread (float leftReelOffset, float rightReelOffset);

    // The delay for a reel spread: at the press spread it is the press
    // delay; it runs linearly to the range's end with the reels fully apart
    // and to its start with them fully together.
    float delayNormForSpread (float spread, float spreadAtPress, float delayNormAtPress);

    // A reel dragged `dx` px since the press, held within its track.
    float reelOffsetForDrag (float offsetAtPress, float dx);

    // How far a reel moved outwards between two drag events, in whole-track
    // units (180 px): the left reel goes out to the left, the right reel to
    // the right.
    float outwardReelMove (bool leftReel, float previousOffset, float newOffset);

    // The parameters a reel reshapes and by how much per unit of outward
    // move: the left reel raises wow and lowers its rate; the right reel
    // lowers regeneration and tone and raises saturation.
    struct ReelNudge
    {
        const char* parameterID;
        float gain;
    };

    inline constexpr int leftReelNudgeCount = 2;
    inline constexpr int rightReelNudgeCount = 3;
    extern const ReelNudge leftReelNudges[leftReelNudgeCount];
    extern const ReelNudge rightReelNudges[rightReelNudgeCount];

    // A normalised parameter value nudged by `gain` * `outwardMove`, held to 0..1.
    float nudged (float normalisedValue, float gain, float outwardMove);

    // The pluck target for a pull of `dy` px since the press (down is
    // positive): 28 px pulls fully, held to -1..1.
    float pluckTargetForPull (float dy);
}
