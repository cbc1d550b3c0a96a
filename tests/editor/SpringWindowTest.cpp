// The spring window on its own: its glow at rest, dark with the tank off,
// its pulse phase and shimmer through many ticks, its help text in the
// window, and a tick that repaints it only when what it shows has changed.

#include "editor/SpringWindow.h"

#include "tests/editor/ColourAssertions.h"
#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/PanelPartPicture.h"
#include "tests/editor/RepaintRecorder.h"

#include <cmath>

namespace
{
const juce::Rectangle<float> windowOnPanel { 174.0f, 580.0f, 534.0f, 48.0f };

class SpringWindowTest : public EditorTest
{
protected:
    void SetUp() override { openWindow(); }

    // A window as the panel builds it, with the tank as the state has it now.
    void openWindow() { window = std::make_unique<SpringWindow> (processor, windowOnPanel); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            window->advance (0.0f);
    }

    // The brightest green in the window's middle, where the springs run.
    int brightestGreen()
    {
        const PanelPartPicture picture (*window, 3.0f);
        int brightest = 0;

        for (float y = 590.0f; y < 618.0f; y += 1.0f / 3.0f)
            for (float x = 300.0f; x < 600.0f; x += 1.0f / 3.0f)
                brightest = std::max (brightest, (int) picture.at ({ x, y }).getGreen());

        return brightest;
    }

    std::unique_ptr<SpringWindow> window;
};
} // namespace

TEST_F (SpringWindowTest, FrameAndGlowShowTheirColoursAtRest)
{
    const PanelPartPicture picture (*window, 3.0f);

    // Between the window's vignette and its first scanline, 19.5 px above
    // its centre: the glow of a silent tank at spring phase 0 (g = 0.58).
    EXPECT_TRUE (colourNear (picture.at ({ 441.0f, 584.5f }),
                             juce::Colour (0xff102822)
                                 .interpolatedWith (juce::Colour (0xff1d4435), 0.42f * 0.58f)
                                 .interpolatedWith (juce::Colour (0xff020706), 19.5f / std::hypot (267.0f, 24.0f)),
                             3));
    EXPECT_TRUE (colourNear (picture.at ({ 171.5f, 604.0f }), juce::Colour (0xff05080a))) << "frame";
}

// With TANK POWER off and no tail left, the springs rest dark; lit, the
// same window glows.
TEST_F (SpringWindowTest, SpringsRestDarkWithTheTankOff)
{
    const int lit = brightestGreen();

    setParameter ("reverbEnabled", 0.0f);
    openWindow();
    const int dark = brightestGreen();

    EXPECT_GT (lit, 200);
    EXPECT_LT (dark, 90);
}

// A window painted at rest, then with signal swelling and running its
// springs, shows what a window opened on that signal shows: the springs
// are shaped afresh, not kept from the paint before.
TEST_F (SpringWindowTest, SignalReshapesTheSpringsOfAWindowPaintedAtRest)
{
    const PanelPartPicture atRest (*window, 1.0f);

    processor.outputLevel.store (0.6f);
    window->advance (1.3f);
    const PanelPartPicture withSignal (*window, 1.0f);

    openWindow();
    window->advance (1.3f);
    const PanelPartPicture openedWithSignal (*window, 1.0f);

    int changed = 0;

    for (int y = 0; y < atRest.image.getHeight(); ++y)
        for (int x = 0; x < atRest.image.getWidth(); ++x)
        {
            ASSERT_EQ (withSignal.image.getPixelAt (x, y), openedWithSignal.image.getPixelAt (x, y)) << x << ", " << y;
            changed += atRest.image.getPixelAt (x, y) != withSignal.image.getPixelAt (x, y) ? 1 : 0;
        }

    EXPECT_GT (changed, 1000);
}

TEST_F (SpringWindowTest, PhaseStaysWithinOneCycleAndShimmerFollowsTheDamping)
{
    setParameter ("reverbSize", 0.0f);
    setParameter ("reverbRange", 0.0f);
    processor.outputLevel.store (1.0f);

    for (int i = 0; i < 3000; ++i)
    {
        tick();
        ASSERT_TRUE (window->getSpringPhase() >= 0.0f && window->getSpringPhase() < 1.0f) << "tick " << i;
    }

    setParameter ("reverbDamping", 0.75f);
    tick();
    EXPECT_FLOAT_EQ (window->getSpringShimmer(), 0.4f);
}

// Left and top edges inside, right and bottom edges outside.
TEST_F (SpringWindowTest, HelpTextAnswersInsideTheWindowOnly)
{
    const auto hits = [this] (juce::Point<float> p)
    {
        const auto local = (p - window->getPosition().toFloat()).roundToInt();
        return window->hitTest (local.x, local.y);
    };

    EXPECT_TRUE (hits (windowOnPanel.getTopLeft()));
    EXPECT_TRUE (hits (windowOnPanel.getBottomRight() - juce::Point<float> (1.0f, 1.0f)));
    EXPECT_FALSE (hits ({ windowOnPanel.getRight(), windowOnPanel.getCentreY() }));
    EXPECT_FALSE (hits ({ windowOnPanel.getCentreX(), windowOnPanel.getBottom() }));
    EXPECT_FALSE (hits (windowOnPanel.getTopLeft() - juce::Point<float> (3.0f, 0.0f))) << "on the frame";

    EXPECT_EQ (window->getTooltip(), "Spring tank window: the green springs react to the signal feeding the reverb.");
    window->showHelpText (false);
    EXPECT_EQ (window->getTooltip(), "");
}

TEST_F (SpringWindowTest, TheTickRepaintsOnlyWhatChanges)
{
    window->setVisible (true);
    auto& repaints = RepaintRecorder::attachTo (*window);

    // Lit, the pulses travel at every tick.
    tick();
    EXPECT_FALSE (repaints.areas.isEmpty());

    // Off, the light dies away with the tail; then a silent window is still.
    setParameter ("reverbEnabled", 0.0f);
    tick (300);
    ASSERT_EQ (window->getSpringLight(), 0.0f);
    PanelPartPicture painted (*window, 1.0f);
    repaints.areas.clear();
    tick (10);
    EXPECT_TRUE (repaints.areas.isEmpty());

    // Signal swells the unlit springs.
    processor.outputLevel.store (0.5f);
    tick();
    EXPECT_FALSE (repaints.areas.isEmpty());
}
