// The panel's face and what the panel paints over it: the face covers
// every pixel opaquely (so it may be kept without an alpha channel), and no
// pixel of the panel shows what was on the screen before it was painted
// (so the face may be left out where a part paints over it opaquely).

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/PixelDifference.h"

namespace
{
juce::Image paintFace (const std::function<void (juce::Graphics&)>& drawFace, juce::Image::PixelFormat format,
                       float scale)
{
    juce::Image image (format, juce::roundToInt (760.0f * scale), juce::roundToInt (782.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawFace (g);
    return image;
}

juce::Image paintPanelOver (juce::Component& editor, juce::Colour before)
{
    juce::Image screen (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (screen);
    g.fillAll (before);
    editor.paintEntireComponent (g, true);
    return screen;
}
} // namespace

using PanelFaceTest = EditorTest;

TEST_F (PanelFaceTest, TheFaceCoversEveryPixelOpaquelyAndLooksTheSameWithoutAnAlphaChannel)
{
    openEditor();
    const auto& drawFace = editor->getPanelSurface().drawFace;

    for (const float scale : { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f })
    {
        const auto withAlpha = paintFace (drawFace, juce::Image::ARGB, scale);
        const auto withoutAlpha = paintFace (drawFace, juce::Image::RGB, scale);
        int seeThrough = 0, otherColour = 0;

        for (int y = 0; y < withAlpha.getHeight(); ++y)
        {
            for (int x = 0; x < withAlpha.getWidth(); ++x)
            {
                const auto pixel = withAlpha.getPixelAt (x, y);
                seeThrough += pixel.getAlpha() != 255 ? 1 : 0;
                otherColour += pixel != withoutAlpha.getPixelAt (x, y) ? 1 : 0;
            }
        }

        EXPECT_EQ (seeThrough, 0) << "scale " << scale;
        EXPECT_EQ (otherColour, 0) << "scale " << scale;
    }
}

TEST_F (PanelFaceTest, NoPixelShowsWhatWasThereBeforeAtAnyPanelSize)
{
    struct Case
    {
        const char* panel;
        float tankPower;
        int panelSize;
    };

    const Case cases[] = {
        { "lit tank", 1.0f, 100 }, { "dark tank", 0.0f, 100 }, { "lit tank", 1.0f, 75 },
        { "lit tank", 1.0f, 125 }, { "lit tank", 1.0f, 150 }, { "lit tank", 1.0f, 200 },
    };

    for (const auto& c : cases)
    {
        setParameter ("reverbEnabled", c.tankPower);
        openEditor();
        editor->setPanelSize (c.panelSize);

        // From the second paint on the springs' strokes are painted from
        // their kept coverage; both pictures compared are painted so.
        paintPanelOver (*editor, juce::Colours::black);

        for (int tick = 0; tick < 3; ++tick)
        {
            editor->timerCallback();
            EXPECT_EQ (differingPixels (paintPanelOver (*editor, juce::Colours::black),
                                        paintPanelOver (*editor, juce::Colours::magenta)), 0)
                << c.panel << " at " << c.panelSize << " %, tick " << tick;
        }
    }
}
