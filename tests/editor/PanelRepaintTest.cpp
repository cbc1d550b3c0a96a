// What a tick of the whole panel repaints: only the parts whose picture has
// changed, each within its own bounds.

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/RepaintRecorder.h"

#include <vector>

namespace
{
struct RecordedPart
{
    const char* name;
    juce::Component* part;
    RepaintRecorder* repaints = nullptr;
};

class PanelRepaintTest : public EditorTest
{
protected:
    // A panel with the tank switched off and nothing playing: once open,
    // only the turning reels and the running tape change from tick to tick.
    void SetUp() override
    {
        setParameter ("reverbEnabled", 0.0f);
        openEditor();

        parts = {
            { "input meter", &editor->getInputMeter() },      { "output meter", &editor->getOutputMeter() },
            { "deck", &editor->getDeck() },                   { "spring window", &editor->getSpringWindow() },
            { "tape section", &editor->getTapeSection() },    { "reel LFO section", &editor->getReelLfoSection() },
            { "tank section", &editor->getTankSection() },    { "patch bar", &editor->getPatchBar() },
        };

        for (auto& p : parts)
            p.repaints = &RepaintRecorder::attachTo (*p.part);
    }

    // Ticks, each followed by a paint of the panel as the windowing system
    // would make it: a part compares what it shows with what it last painted.
    void tick (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            editor->timerCallback();
            juce::Graphics g (screen);
            editor->paintEntireComponent (g, true);
        }
    }

    juce::Image screen { juce::Image::ARGB, 760, 782, true };

    // The parts that asked for a repaint since the last call.
    std::vector<juce::String> repaintedParts()
    {
        std::vector<juce::String> names;

        for (auto& p : parts)
        {
            if (! p.repaints->areas.isEmpty())
            {
                names.push_back (p.name);
                EXPECT_TRUE (p.part->getLocalBounds().contains (p.repaints->areas.getBounds())) << p.name;
            }

            p.repaints->areas.clear();
        }

        return names;
    }

    std::vector<RecordedPart> parts;
};
} // namespace

TEST_F (PanelRepaintTest, AQuietPanelRepaintsOnlyTheDeck)
{
    tick (30);
    EXPECT_EQ (repaintedParts(), std::vector<juce::String> { "deck" });

    // A level reaching the input repaints its meter, then nothing new.
    processor.inputLevel.store (0.5f);
    tick (1);
    EXPECT_EQ (repaintedParts(), (std::vector<juce::String> { "input meter", "deck" }));
    tick (1);
    EXPECT_EQ (repaintedParts(), std::vector<juce::String> { "deck" });

    // The tank switched on moves its switch and lights the spring window.
    setParameter ("reverbEnabled", 1.0f);
    tick (1);
    EXPECT_EQ (repaintedParts(), (std::vector<juce::String> { "deck", "spring window", "tank section" }));
}
