#include "editor/DeckGeometry.h"

#include "editor/DelayModeRange.h"

#include <cmath>

namespace DeckGeometry
{
namespace
{
// Reels rest 96 px in from the deck's sides and 63 px below its top.
constexpr float reelInset = 96.0f;
constexpr float reelDrop = 63.0f;
constexpr float restingReelDistance = 288.0f;

constexpr float headWidth = 23.4f;
constexpr float headHeight = 18.0f;
constexpr float headTopAboveDeckBottom = 41.0f;
constexpr float tapeAboveHeadCentre = 4.2f;   // where the tape line crosses the heads

constexpr float pluckDepth = 24.0f;           // px a full pluck pushes its span down

float reelY (const DeckState& s)
{
    return s.deck.getY() + reelDrop;
}

// Spacing between the two head centres: 22 px at the start of the delay-mode
// range, 330 px at its end. A delay that is not a number sits at the start.
float headSpacing (const DeckState& s)
{
    const bool longMode = DelayModeRange::isLongMode (s.delayMode);
    const float spacing = DelayModeRange::headSpacing (s.delay, longMode);
    return std::isfinite (spacing) ? spacing : DelayModeRange::headSpacing (0.0, longMode);
}

// How far apart the reels are relative to their resting distance, held to
// the range over which the idler's sag and sway still change.
float reelSpread (const DeckState& s)
{
    return juce::jlimit (0.45f, 1.55f, (rightReelCentre (s).x - leftReelCentre (s).x) / restingReelDistance);
}
// Reels pushed closer than the sag law follows (0.45 of their resting
// distance) leave the wheel no room between them: it sinks further, up to
// 20 px with the reels touching, into the notch below them, where the tape
// round it stays in sight. The reels are painted over the wheel.
float crowdedIdlerSink (const DeckState& s)
{
    constexpr float sagLimitDistance = 0.45f * restingReelDistance;
    constexpr float touchingDistance = 2.0f * reelRadius;
    const float distance = rightReelCentre (s).x - leftReelCentre (s).x;
    return 20.0f * juce::jlimit (0.0f, 1.0f, (sagLimitDistance - distance) / (sagLimitDistance - touchingDistance));
}
} // namespace

std::pair<juce::Rectangle<float>, juce::Rectangle<float>> tapeHeadBounds (const DeckState& s)
{
    const float spacing = headSpacing (s);
    const float half = spacing / 2.0f;
    const float limit = DelayModeRange::headTravelLimit (spacing);
    const float centreX = s.deck.getCentreX() + juce::jlimit (-limit, limit, s.headCenterOffset);
    const float top = s.deck.getBottom() - headTopAboveDeckBottom;

    return { { centreX - half - headWidth / 2.0f, top, headWidth, headHeight },
             { centreX + half - headWidth / 2.0f, top, headWidth, headHeight } };
}

juce::Point<float> leftReelCentre (const DeckState& s)
{
    return { s.deck.getX() + reelInset + s.leftReelOffset + s.leftReelLfoOffset, reelY (s) };
}

juce::Point<float> rightReelCentre (const DeckState& s)
{
    return { s.deck.getRight() - reelInset + s.rightReelOffset + s.rightReelLfoOffset, reelY (s) };
}

juce::Point<float> loopIdlerCentre (const DeckState& s)
{
    const float t = s.tapeWobblePhase;
    const float brake = s.brakeAmount;
    const float spread = reelSpread (s);

    // Sway amplitude: largest with the reels pushed together, and growing
    // with the tape speed and the brake.
    const float k = 1.55f - 1.05f * (spread - 0.45f) / 1.1f;
    const float amp = k * (1.25f * s.tapeSpeedNorm + 0.8f) + 2.2f * brake;

    const float midX = (leftReelCentre (s).x + rightReelCentre (s).x) / 2.0f;
    const float dx = juce::jlimit (-32.0f, 32.0f,
                                   midX + 0.32f * amp * std::sin (1.21f * t + 1.1f) - s.deck.getCentreX());

    const float y = s.deck.getY() + 69.0f + 2.5f * (1.0f - spread) + amp * std::sin (1.83f * t + 0.4f)
                    + 9.0f * brake + 2.8f * brake * std::sin (3.7f * t + 0.6f)
                    - dx * dx / 112.0f   // the arm swings it up on a parabola
                    + crowdedIdlerSink (s);

    return { s.deck.getCentreX() + dx, y };
}

juce::Point<float> idlerPivot (juce::Rectangle<float> deck)
{
    return { deck.getCentreX(), deck.getY() + 17.0f };
}

juce::Point<float> idlerArmDirection (juce::Point<float> pivot, juce::Point<float> idlerCentre)
{
    const auto arm = idlerCentre - pivot;
    return arm / juce::jmax (1.0f, arm.getDistanceFromOrigin());
}

TapeFlutter tapeFlutter (const DeckState& s)
{
    const float t = s.tapeWobblePhase;
    const float w = 1.25f * s.tapeSpeedNorm + 1.4f;

    return { w * std::sin (t),
             0.55f * w * std::sin (1.37f * t + 0.8f),
             0.82f * w * std::sin (1.71f * t + 2.1f) };
}

float pluckSag (const DeckState& s, int span)
{
    return s.grabbedTapeSpan == span ? pluckDepth * s.tapePluck : 0.0f;
}

std::array<TapeCurve, 3> upperTapeCurves (const DeckState& s)
{
    // Reel-side constants are fractions of the reel radius, idler-side ones
    // of the idler radius.
    const auto f = tapeFlutter (s);
    const float lx = leftReelCentre (s).x;
    const float rx = rightReelCentre (s).x;
    const float ry = reelY (s);
    const auto idler = loopIdlerCentre (s);
    const float sag1 = pluckSag (s, 1);
    const float sag2 = pluckSag (s, 2);

    const juce::Point<float> rightReelTape { rx - 25.92f, ry - 46.44f + 0.18f * f.f3 };
    const juce::Point<float> idlerRight { idler.x + 12.96f, idler.y + 12.96f + 0.25f * f.f2 };
    const juce::Point<float> idlerLeft { idler.x - 12.96f, idler.y + 12.96f + 0.25f * f.f2 };
    const juce::Point<float> leftReelTape { lx + 25.92f, ry - 46.44f + 0.18f * f.f1 };

    return { { { rightReelTape, { rx - 42.12f, ry - 52.92f + 0.35f * f.f3 + sag2 },
                 { idler.x + 29.7f, idler.y + 4.5f + 0.2f * f.f2 + sag2 }, idlerRight },
               { idlerRight, { idler.x, idler.y + 19.44f + 0.32f * f.f2 }, {}, idlerLeft, true },
               { idlerLeft, { idler.x - 29.7f, idler.y + 4.5f + 0.2f * f.f2 + sag1 },
                 { lx + 42.12f, ry - 52.92f + 0.35f * f.f1 + sag1 }, leftReelTape } } };
}

namespace
{
// `x` held between `from` and `to`, whichever way round they lie.
float heldBetween (float x, float from, float to)
{
    return juce::jlimit (juce::jmin (from, to), juce::jmax (from, to), x);
}

// Where the lower tape leaves a reel at rest: low on the reel's outer side.
constexpr float tapeExitOut = 33.48f;
constexpr float tapeExitDown = 42.12f;
constexpr float headApproach = 8.0f;   // px the tape runs along x into a head at the least

// A run of tape from a reel's tape pack to a head (or back), which leaves
// the pack on the reel's outer side (`outward` -1 for the left reel, +1 for
// the right) and reaches the head moving inwards, so that it never crosses
// the span between the heads. A head that stands outside the usual exit
// point takes the tape from further round the reel, where the tape pack
// meets the line 8 px outside the head; a head outside the reel altogether
// takes it from the reel's outermost point, and the tape then comes down to
// the head from above instead of dipping below it. Control points lie
// between the run's ends along x, so the run never loops either.
TapeCurve reelToHeadRun (juce::Point<float> reel, float outward, float reelFlutter, juce::Point<float> control1,
                         juce::Point<float> control2, juce::Point<float> head)
{
    const float radius = std::hypot (tapeExitOut, tapeExitDown);
    const float exitOut = (head.x - reel.x) * outward + headApproach;   // how far out the tape must leave
    juce::Point<float> exit { reel.x + outward * tapeExitOut, reel.y + tapeExitDown + reelFlutter };

    if (exitOut >= radius)
    {
        exit = { reel.x + outward * radius, reel.y + reelFlutter };
        const float midY = (exit.y + head.y) / 2.0f;
        return { exit, { exit.x, midY }, { head.x, midY }, head };
    }

    if (exitOut > tapeExitOut)
        exit = { reel.x + outward * exitOut, reel.y + std::sqrt (radius * radius - exitOut * exitOut) + reelFlutter };

    control1.x = heldBetween (control1.x, exit.x, head.x);
    control2.x = heldBetween (control2.x, control1.x, head.x);
    return { exit, control1, control2, head };
}

TapeCurve reversed (const TapeCurve& c)
{
    return { c.end, c.control2, c.control1, c.start, c.quadratic };
}
} // namespace

std::array<TapeCurve, 3> lowerTapeCurves (const DeckState& s)
{
    const auto f = tapeFlutter (s);
    const auto leftReel = leftReelCentre (s);
    const auto rightReel = rightReelCentre (s);
    const auto [record, playback] = tapeHeadBounds (s);
    const float hy = record.getCentreY() - tapeAboveHeadCentre + f.f2;
    const float outerSpanY = s.deck.getBottom() - 14.0f + 8.0f * s.brakeAmount;   // the brake pulls these down

    const juce::Point<float> recordTape { record.getCentreX(), hy };
    const juce::Point<float> playbackTape { playback.getCentreX(), hy };

    // The span between the heads bends about the drawn pair's centre: the
    // stored offset may lie beyond the travel the current delay allows.
    const float headPairCentreX = (record.getCentreX() + playback.getCentreX()) / 2.0f;

    return { { reelToHeadRun (leftReel, -1.0f, 0.28f * f.f1,
                              { leftReel.x - 2.0f, outerSpanY + f.f1 + pluckSag (s, 3) },
                              { record.getX() - 8.0f, hy - 0.22f * f.f1 + pluckSag (s, 3) }, recordTape),
               { recordTape, { headPairCentreX, hy + pluckSag (s, 4) }, {}, playbackTape, true },
               reversed (reelToHeadRun (rightReel, 1.0f, 0.28f * f.f3,
                                        { rightReel.x + 2.0f, outerSpanY + f.f3 + pluckSag (s, 5) },
                                        { playback.getRight() + 8.0f, hy + 0.18f * f.f3 + pluckSag (s, 5) },
                                        playbackTape)) } };
}

namespace
{
void addCurve (juce::Path& path, const TapeCurve& c)
{
    if (c.quadratic)
        path.quadraticTo (c.control1, c.end);
    else
        path.cubicTo (c.control1, c.control2, c.end);
}

juce::Path pathThrough (const std::array<TapeCurve, 3>& curves)
{
    juce::Path path;
    path.startNewSubPath (curves.front().start);

    for (const auto& curve : curves)
        addCurve (path, curve);

    return path;
}
} // namespace

juce::Path upperTapePath (const DeckState& s)
{
    return pathThrough (upperTapeCurves (s));
}

juce::Path lowerTapePath (const DeckState& s)
{
    return pathThrough (lowerTapeCurves (s));
}

juce::Path tapeSpanPath (const DeckState& s, int span)
{
    juce::Path path;

    if (span < 1 || span > tapeSpanCount)
        return path;

    // Spans 2 and 1 are the upper tape's first and last curves, spans 3 to 5
    // the lower tape's three.
    const auto curve = span <= 2 ? upperTapeCurves (s)[span == 2 ? 0 : 2] : lowerTapeCurves (s)[(size_t) (span - 3)];
    path.startNewSubPath (curve.start);
    addCurve (path, curve);
    return path;
}

juce::Point<float> pointAlongTapeSpan (const DeckState& s, int span, float proportion)
{
    const auto path = tapeSpanPath (s, span);
    return path.getPointAlongPath (proportion * path.getLength());
}
} // namespace DeckGeometry
