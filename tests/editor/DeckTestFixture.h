#pragma once

#include "editor/Deck.h"
#include "tests/editor/EditorTestFixture.h"
#include "tools/snapshot/EditorMouse.h"

#include <memory>

// A tape deck on its own, where the panel puts it, and a mouse that presses
// it at panel points.
class DeckTest : public EditorTest
{
protected:
    void SetUp() override { openDeck(); }

    // A fresh deck, as the panel builds it from the state as it is now.
    void openDeck()
    {
        closeDeck();
        deck = std::make_unique<Deck> (processor, juce::Rectangle<float> (140.0f, 94.0f, 480.0f, 158.0f));
        mouse = std::make_unique<EditorMouse> (*deck, deck->getPosition());
    }

    void closeDeck()
    {
        mouse.reset();
        deck.reset();
    }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            deck->advance();
    }

    const DeckMotion& motion() const { return deck->getMotion(); }
    const DeckOffsets& offsets() const { return deck->getOffsets(); }

    std::unique_ptr<Deck> deck;
    std::unique_ptr<EditorMouse> mouse;
};
