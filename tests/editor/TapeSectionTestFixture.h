#pragma once

// A tape section at its place on the panel, with a user's inputs on its
// knobs: right-clicks on the dial or the value box (menus caught instead of
// shown) and typing into the value box.

#include "tests/editor/EditorTestFixture.h"

#include "editor/RetroLookAndFeel.h"
#include "editor/TapeSection.h"

#include <optional>

// The listener through which JUCE hands a press on the value box to its knob.
struct KnobSliderTestAccess
{
    static juce::MouseListener& valueBoxPresses (KnobSlider& knob) { return knob.valueBoxPresses; }
};

class TapeSectionTest : public EditorTest
{
public:
    void SetUp() override
    {
        openSection();
        catchMenu (saturation());
        catchMenu (tapeLength());
    }

    RetroLookAndFeel look;
    std::unique_ptr<TapeSection> section;

    // A fresh tape section at its place on the panel, as a panel opening makes it.
    void openSection()
    {
        section.reset();
        section = std::make_unique<TapeSection> (processor.parameters, look);
        section->setBounds (0, 0, 760, 782);
    }

    KnobSlider& saturation() { return section->getKnob (4).slider; }
    KnobSlider& tapeLength() { return section->getKnob (0).slider; }

    // Menus the knob opens are caught here instead of on a screen.
    void catchMenu (KnobSlider& knob)
    {
        knob.showMenu = [this] (juce::PopupMenu menu) { shownMenu = std::move (menu); };
    }

    juce::Label& valueBox (juce::Slider& knob)
    {
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        ADD_FAILURE() << "no value box";
        static juce::Label none;
        return none;
    }

    static juce::MouseEvent rightPress (juce::Component& on)
    {
        const auto at = on.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::rightButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &on, &on, now, at, now, 1, false };
    }

    // A right-click on the dial, as JUCE delivers it to the knob.
    void rightClickDial (KnobSlider& knob)
    {
        const auto press = rightPress (knob);
        knob.mouseDown (press);
        knob.mouseDrag (press);
        knob.mouseUp (press);
    }

    // A right-click on the value box, as JUCE delivers it to the box and to
    // the knob's listener for its children.
    void rightClickValueBox (KnobSlider& knob)
    {
        auto& box = valueBox (knob);
        const auto press = rightPress (box);
        auto& boxItself = static_cast<juce::Component&> (box);
        boxItself.mouseDown (press);
        KnobSliderTestAccess::valueBoxPresses (knob).mouseDown (press);
        boxItself.mouseUp (press);
    }

    // The shown menu's entry with this text, if there is one.
    std::optional<juce::PopupMenu::Item> shownEntry (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (shownMenu); it.next();)
            if (it.getItem().text == text)
                return it.getItem();

        return std::nullopt;
    }

    // Types into the value box as a user does: click, text, return.
    void typeIntoValueBox (juce::Slider& knob, const juce::String& text)
    {
        auto& box = valueBox (knob);
        box.showEditor();
        auto* typing = box.getCurrentTextEditor();
        ASSERT_NE (typing, nullptr);
        typing->setText (text, false);
        box.hideEditor (false);
    }

    juce::PopupMenu shownMenu;
};
