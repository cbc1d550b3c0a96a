/*
 * Builds a snapshot of where the deck's moving parts are drawn and works out the one rectangle of
 * panel pixels to repaint between two snapshots. `of` asks DeckGeometry for each part once.
 * `changedArea` compares the parts field by field and, for each one that differs, adds its old and
 * new reach areas. It then rounds the result out to whole pixels and passes it to `wholePartsOf`,
 * which grows it against the new picture. Each area function pads a part's geometry by that part's
 * reach constant.
 */
#include "editor/DeckPicture.h"

#include "editor/RetroDrawing.h"

#include <tuple>
#include <utility>

namespace
{
// How far each part's drawing reaches beyond its geometry, antialiasing
// included.
constexpr float tapeReach = 7.0f;    // beyond the path: half the shadow's width and its drop
constexpr float wheelReach = 6.0f;   // beyond the radius: the dark rim (4 px)
constexpr float headReach = 4.0f;    // beyond the head: the dark surround (2.4 px)
constexpr float armReach = 14.0f;    // beyond pivot and idler: the pivot's disc, the arm's shadow
} // namespace

DeckPicture DeckPicture::of (const DeckGeometry::DeckState& state, const ReelAngles& angles)
{
    DeckPicture p;
    // The pair's first rectangle is the record head and its second the playback head.
    std::tie (p.recordHead, p.playbackHead) = DeckGeometry::tapeHeadBounds (state);
    p.idlerPivot = DeckGeometry::idlerPivot (state.deck);
    p.idler = DeckGeometry::loopIdlerCentre (state);
    p.upperTape = DeckGeometry::upperTapePath (state);
    p.lowerTape = DeckGeometry::lowerTapePath (state);
    p.leftReel = DeckGeometry::leftReelCentre (state);
    p.rightReel = DeckGeometry::rightReelCentre (state);
    p.angles = angles;
    return p;
}

juce::Rectangle<float> DeckPicture::headArea (juce::Rectangle<float> head)
{
    return head.expanded (headReach);
}

juce::Rectangle<float> DeckPicture::armArea (juce::Point<float> pivot, juce::Point<float> idlerCentre)
{
    return juce::Rectangle<float> (pivot, idlerCentre).expanded (armReach);
}

juce::Rectangle<float> DeckPicture::tapeArea (const juce::Path& tape)
{
    return tape.getBounds().expanded (tapeReach);
}

juce::Rectangle<float> DeckPicture::wheelArea (juce::Point<float> centre, float radius)
{
    // The size passed is twice the padded radius: for a radius of 40 that is 2 x (40 + 6) = 92.
    return RetroDrawing::disc (centre, 2.0f * (radius + wheelReach));
}

juce::Rectangle<int> DeckPicture::changedArea (const DeckPicture& before, const DeckPicture& after)
{
    juce::Rectangle<float> area;

    // The first rectangle seeds the area directly; each later one widens it by union.
    const auto add = [&area] (juce::Rectangle<float> was, juce::Rectangle<float> is)
    {
        // Both places are added: the old one must be painted over and the new one painted.
        for (const auto r : { was, is })
            area = area.isEmpty() ? r : area.getUnion (r);
    };

    if (before.recordHead != after.recordHead)
        add (headArea (before.recordHead), headArea (after.recordHead));

    if (before.playbackHead != after.playbackHead)
        add (headArea (before.playbackHead), headArea (after.playbackHead));

    // The arm spans pivot to idler, so a move of either end repaints the arm at both its old and
    // new spans.
    if (before.idlerPivot != after.idlerPivot || before.idler != after.idler)
        add (armArea (before.idlerPivot, before.idler), armArea (after.idlerPivot, after.idler));

    if (before.upperTape != after.upperTape)
        add (tapeArea (before.upperTape), tapeArea (after.upperTape));

    if (before.lowerTape != after.lowerTape)
        add (tapeArea (before.lowerTape), tapeArea (after.lowerTape));

    // A wheel that turns in place still changes its pixels, so a change of angle alone counts. The
    // radius is fixed, so one value serves both positions.
    const auto wheel = [&] (juce::Point<float> c0, float a0, juce::Point<float> c1, float a1, float radius)
    {
        if (c0 != c1 || a0 != a1)
            add (wheelArea (c0, radius), wheelArea (c1, radius));
    };

    // The idler appears twice, as the arm's end and as a wheel, so a moved idler adds both areas.
    wheel (before.idler, before.angles.idler, after.idler, after.angles.idler, DeckGeometry::idlerRadius);
    wheel (before.leftReel, before.angles.leftReel, after.leftReel, after.angles.leftReel, DeckGeometry::reelRadius);
    wheel (before.rightReel, before.angles.rightReel, after.rightReel, after.angles.rightReel, DeckGeometry::reelRadius);

    // Rounding goes outwards, so an x span of 10.4 to 20.6 becomes 10 to 21. The parts checked for
    // wholeness are those of `after` only.
    return wholePartsOf (after, area.getSmallestIntegerContainer());
}

juce::Rectangle<int> DeckPicture::wholePartsOf (const DeckPicture& picture, juce::Rectangle<int> area)
{
    // An empty area stays empty, so a still deck asks for no repaint and the loop below never
    // runs.
    if (area.isEmpty())
        return area;

    const juce::Rectangle<float> parts[] = {
        headArea (picture.recordHead),
        headArea (picture.playbackHead),
        armArea (picture.idlerPivot, picture.idler),
        tapeArea (picture.upperTape),
        tapeArea (picture.lowerTape),
        wheelArea (picture.idler, DeckGeometry::idlerRadius),
        wheelArea (picture.leftReel, DeckGeometry::reelRadius),
        wheelArea (picture.rightReel, DeckGeometry::reelRadius),
    };

    // Swallowing one part can make the area overlap a part checked earlier in the same pass. The
    // passes therefore repeat until one adds nothing. This ends because the area only grows, and
    // at most to the union of the eight parts.
    for (bool grew = true; grew;)
    {
        grew = false;

        for (const auto& part : parts)
        {
            const auto partPixels = part.getSmallestIntegerContainer();

            // Parts already wholly inside, or not touched at all, leave the area as it is; only a
            // partial overlap grows it.
            if (area.intersects (partPixels) && ! area.contains (partPixels))
            {
                area = area.getUnion (partPixels);
                grew = true;
            }
        }
    }

    return area;
}
