// A VU meter: its face as printed, and the needle.

#include "editor/VuMeter.h"

#include "editor/InstrumentReadings.h"
#include "editor/RetroDrawing.h"

#include <cmath>

namespace
{
constexpr int scaleTicks = 9;
constexpr int firstRedTick = 7;   // -4.5 dB and 0 dB

// What the meter draws reaches 3 px beyond its square (the bezel's dark
// ring), and a pixel more where that ring is smoothed.
constexpr int drawnMargin = 4;

juce::Point<float> polar (juce::Point<float> c, float r, float theta)
{
    return { c.x + r * std::cos (theta), c.y + r * std::sin (theta) };
}

void drawScaleTicks (juce::Graphics& g, juce::Point<float> pivot, float radius)
{
    for (int i = 0; i < scaleTicks; ++i)
    {
        const float theta = -2.35f + 1.56f * (float) i / (float) (scaleTicks - 1);
        const bool major = i % 2 == 0;
        g.setColour (juce::Colour (i >= firstRedTick ? 0xffa83425 : 0xff493b2c));
        g.drawLine ({ polar (pivot, radius - (major ? 6.0f : 4.0f), theta), polar (pivot, radius, theta) },
                    major ? 1.4f : 0.8f);
    }
}
} // namespace

VuMeter::VuMeter (juce::Rectangle<float> meterBounds, const std::atomic<float>& levelToShow, juce::String legendText,
                  juce::String help)
    : meter (meterBounds), level (levelToShow), legend (std::move (legendText)), helpText (std::move (help))
{
    setBounds (meter.toNearestInt().expanded (drawnMargin));
    paintedAngle = needleAngle();
}

juce::Rectangle<float> VuMeter::face() const
{
    return meter.reduced (5.0f);
}

juce::Point<float> VuMeter::pivot() const
{
    return { face().getCentreX(), face().getBottom() - 11.0f };
}

float VuMeter::scaleRadius() const
{
    return 0.39f * face().getWidth();
}

float VuMeter::needleAngle() const
{
    return InstrumentReadings::needleAngle (level.load (std::memory_order_relaxed));
}

void VuMeter::paintStaticLayer (juce::Graphics& g) const
{
    const auto b = meter;
    g.setColour (juce::Colour (0xff070b0e));
    g.fillEllipse (b.expanded (3.0f));
    g.setGradientFill ({ juce::Colour (0xffe0e3df), b.getTopLeft(), juce::Colour (0xff58686f), b.getBottomRight(), false });
    g.fillEllipse (b);

    const auto f = face();
    g.setGradientFill ({ juce::Colour (0xfffff3cc), f.getTopLeft(), juce::Colour (0xffc9b98d), f.getBottomRight(), false });
    g.fillEllipse (f);
    g.setColour (juce::Colour (0xff4b3d2c));
    g.drawEllipse (f, 1.2f);

    drawScaleTicks (g, pivot(), scaleRadius());

    const auto text = f.toNearestInt();
    g.setColour (juce::Colour (0xff46382a));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    g.drawText ("VU", juce::Rectangle<int> (text.getX(), text.getY() + 9, text.getWidth(), juce::jmax (0, text.getHeight() - 38)),
                juce::Justification::centred, true);
    // The legend sits on the face between the scale and the pivot cap, clear
    // of the cap (a band centred 37 px below the face's top; the cap's top
    // lies 43.5 px below it).
    g.drawText (legend, juce::Rectangle<int> (text.getX(), text.getY() + 30, text.getWidth(),
                                              juce::jmax (0, juce::jmin (14, text.getHeight() - 30))),
                juce::Justification::centred, true);
}

// The needle swings over the printed face, its legends included.
void VuMeter::paint (juce::Graphics& g)
{
    usePanelCoordinates (g);
    paintedAngle = needleAngle();

    g.setColour (juce::Colour (0xff8d241c));
    g.drawLine ({ pivot(), polar (pivot(), scaleRadius() - 2.0f, paintedAngle) }, 1.8f);
    g.setColour (juce::Colour (0xff3a2c21));
    g.fillEllipse (RetroDrawing::disc (pivot(), 7.0f));
}

void VuMeter::advance()
{
    if (needleAngle() != paintedAngle)
        repaint (fromPanel (face().getSmallestIntegerContainer()));
}

bool VuMeter::hitTest (int x, int y)
{
    return meter.contains (toPanel ({ (float) x, (float) y }));
}

juce::String VuMeter::getTooltip()
{
    return helpTextShown ? helpText : juce::String();
}
