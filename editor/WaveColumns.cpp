#include "editor/WaveColumns.h"

#include "editor/CoverageMask.h"
#include "editor/PixelBlend.h"

#include <cmath>

namespace
{
constexpr float pointSpacing = 2.0f;       // px between the wave's points
constexpr float phasePerPoint = 0.84f;     // the wave's phase from one point to the next
constexpr float reachAround = 10.5f;       // px above and below the centre line the strokes can reach
constexpr size_t keptBytesAtMost = 16u << 20;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Within one turn.
float wrapPhase (float phase)
{
    const auto wrapped = std::fmod (phase, twoPi);
    return wrapped < 0.0f ? wrapped + twoPi : wrapped;
}

} // namespace

bool WaveColumns::cutOf (const SpringWave& wave, float scale, Cut& result)
{
    const auto columnWidth = juce::roundToInt (2.0f * pointSpacing * scale);

    if (! ScreenPixelPicture::landsOnWholePixels (scale)
        || std::abs (2.0f * pointSpacing * scale - (float) columnWidth) > 1.0e-4f)
        return false;

    // The points SpringWave::path draws after its start.
    int points = 0;

    while (wave.x0 + pointSpacing * (float) (points + 1) <= wave.x1)
        ++points;

    // Each middle column needs three points before it and five from its
    // start on; the first two columns go with the start.
    const int firstEnd = (points - 5) / 2 + 1;

    if (firstEnd < 2)
        return false;

    const auto startX = wave.x0 * scale;
    result = { scale, startX - std::floor (startX), columnWidth, points, firstEnd };
    return true;
}

bool WaveColumns::drawInto (ScreenPixelPicture& picture, const SpringWave& wave,
                            const std::array<juce::PathStrokeType, strokeCount>& strokes,
                            const std::array<juce::Colour, strokeCount>& colours)
{
    Cut now;

    if (! cutOf (wave, picture.scale, now))
        return false;

    if (! (now == cut) || keptBytes > keptBytesAtMost)
    {
        kept.clear();
        keptBytes = 0;
        cut = now;
    }

    const auto startX = wave.x0 * cut.scale;
    const auto lineY = wave.centreY * cut.scale;
    const juce::Point<int> anchor ((int) std::floor (startX), (int) std::floor (lineY));
    const auto offsetY = lineY - (float) anchor.y;

    std::array<std::array<juce::uint32, 256>, strokeCount> shades;

    for (int i = 0; i < strokeCount; ++i)
        shades[(size_t) i] = CoverageMask::shadesOf (colours[(size_t) i]);

    const juce::Image::BitmapData pixels (picture.image, juce::Image::BitmapData::readWrite);
    const auto room = picture.image.getBounds();

    // Each stroke blended over the picture in turn, widest first, as
    // stroking blends it.
    const auto put = [&] (const Column& column, int columnX)
    {
        const auto corner = anchor + juce::Point<int> (columnX + column.left, column.top) - picture.getOrigin();
        const auto inside = room.getIntersection ({ corner.x, corner.y, column.width, column.height });

        for (int y = inside.getY(); y < inside.getBottom(); ++y)
        {
            auto* pixel = PixelBlend::pixelAt (pixels, inside.getX(), y);
            const auto* levels = column.levels.data()
                                 + ((y - corner.y) * column.width + (inside.getX() - corner.x)) * strokeCount;

            // A shade of level 0 is nothing, which blends to the pixel
            // itself: every stroke is blended, covering or not.
            for (int x = inside.getX(); x < inside.getRight(); ++x, ++pixel, levels += strokeCount)
                *pixel = PixelBlend::over (PixelBlend::over (PixelBlend::over (*pixel, shades[0][levels[0]]),
                                                             shades[1][levels[1]]),
                                           shades[2][levels[2]]);
        }
    };

    put (columnFor (Kind::start, offsetY, wave.amplitude, wave.phase, strokes), 0);

    for (int k = 2; k < cut.firstEnd; ++k)
        put (columnFor (Kind::middle, offsetY, wave.amplitude, wave.phase + phasePerPoint * (float) (2 * k), strokes),
             k * cut.columnWidth);

    put (columnFor (Kind::end, offsetY, wave.amplitude, wave.phase + phasePerPoint * (float) (2 * cut.firstEnd), strokes),
         cut.firstEnd * cut.columnWidth);

    return true;
}

const WaveColumns::Column& WaveColumns::columnFor (Kind kind, float offsetY, float amplitude, float phase,
                                                    const std::array<juce::PathStrokeType, strokeCount>& strokes)
{
    const auto amplitudeStep = juce::roundToInt (amplitude * (float) amplitudeStepsPerPixel);
    const auto phaseStep = juce::roundToInt (wrapPhase (phase) / twoPi * (float) phaseSteps) % phaseSteps;
    const auto offsetStep = juce::roundToInt (offsetY * 256.0f);
    const auto key = (juce::uint64) kind | ((juce::uint64) offsetStep << 2) | ((juce::uint64) phaseStep << 12)
                     | ((juce::uint64) (juce::uint32) amplitudeStep << 24);

    if (const auto found = kept.find (key); found != kept.end())
        return found->second;

    auto column = strokeColumn (kind, (float) offsetStep / 256.0f, (float) amplitudeStep / (float) amplitudeStepsPerPixel,
                                (float) phaseStep * twoPi / (float) phaseSteps, strokes);
    keptBytes += column.levels.size();
    return kept.emplace (key, std::move (column)).first->second;
}

WaveColumns::Column WaveColumns::strokeColumn (Kind kind, float offsetY, float amplitude, float phase,
                                               const std::array<juce::PathStrokeType, strokeCount>& strokes) const
{
    // The wave around the column, in px from its first point on the centre
    // line: three points before it (the start has none) and to five points
    // after it (the end to the wave's last point).
    const int first = kind == Kind::start ? 0 : -3;
    const int last = kind == Kind::start ? 7 : kind == Kind::middle ? 5 : cut.points - 2 * cut.firstEnd;
    juce::Path wave;

    for (int m = first; m <= last; ++m)
    {
        const juce::Point<float> point (pointSpacing * (float) m,
                                        kind == Kind::start && m == 0 ? 0.0f : amplitude * std::sin (phase + phasePerPoint * (float) m));

        if (m == first)
            wave.startNewSubPath (point);
        else
            wave.lineTo (point);
    }

    // The columns it stands for, in screen pixels from its anchor: the start
    // also covers what its end reaches left of the spring, the end all that
    // its last point reaches.
    Column column;
    column.left = kind == Kind::start ? -cut.columnWidth : 0;
    column.width = kind == Kind::start ? 3 * cut.columnWidth
                   : kind == Kind::middle
                       ? cut.columnWidth
                       : (int) std::ceil (cut.offsetX + cut.scale * (pointSpacing * (float) last + 2.0f * pointSpacing)) + 1;

    const auto toScreen = juce::AffineTransform::scale (cut.scale).translated (cut.offsetX, offsetY);
    const auto reach = juce::Rectangle<int> (column.left, (int) std::floor (-reachAround * cut.scale) - 1, column.width,
                                             (int) std::ceil (2.0f * reachAround * cut.scale) + 3);

    std::array<juce::Image, strokeCount> coverage;
    int top = reach.getBottom(), bottom = reach.getY();

    for (int i = 0; i < strokeCount; ++i)
    {
        juce::Path outline;
        strokes[(size_t) i].createStrokedPath (outline, wave, {}, cut.scale);

        // Stroked onto room for the whole outline, so that no edge of it is
        // cut by the image's own edge; only the column's pixels are kept.
        const auto room = outline.getBounds().transformedBy (toScreen).getSmallestIntegerContainer().expanded (1).getUnion (reach);
        coverage[(size_t) i] = juce::Image (juce::Image::SingleChannel, room.getWidth(), room.getHeight(), true,
                                            juce::SoftwareImageType());
        juce::Graphics g (coverage[(size_t) i]);
        g.addTransform (toScreen.translated ((float) -room.getX(), (float) -room.getY()));
        g.setColour (juce::Colours::white);
        g.fillPath (outline);

        const juce::Image::BitmapData levels (coverage[(size_t) i], juce::Image::BitmapData::readOnly);

        for (int y = reach.getY(); y < reach.getBottom(); ++y)
            for (int x = reach.getX(); x < reach.getRight(); ++x)
                if (*levels.getPixelPointer (x - room.getX(), y - room.getY()) != 0)
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y + 1);
                }

        // Keep the room's corner with the image.
        coverage[(size_t) i] = coverage[(size_t) i].getClippedImage (reach - room.getPosition());
    }

    column.top = juce::jmin (top, bottom);
    column.height = juce::jmax (0, bottom - top);
    column.levels.resize ((size_t) (column.width * column.height * strokeCount));

    for (int i = 0; i < strokeCount; ++i)
    {
        const juce::Image::BitmapData levels (coverage[(size_t) i], juce::Image::BitmapData::readOnly);
        auto* out = column.levels.data() + i;

        for (int y = column.top; y < column.top + column.height; ++y)
            for (int x = reach.getX(); x < reach.getRight(); ++x, out += strokeCount)
                *out = *levels.getPixelPointer (x - reach.getX(), y - reach.getY());
    }

    return column;
}
