#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// A panel knob that can carry a short menu of settings, opened by a
// popup-menu click (right-click, or Ctrl-click on a Mac) on the dial or on
// its value box. A knob without menu entries behaves as a plain slider.
class KnobSlider : public juce::Slider
{
public:
    struct MenuEntry
    {
        juce::String text;
        std::function<bool()> isTicked;   // read each time the menu opens
        std::function<void()> onChoose;
    };

    KnobSlider();
    ~KnobSlider() override;

    void setMenuEntries (std::vector<MenuEntry> entries);

    // The menu as it would open now.
    juce::PopupMenu createMenu();

    // Shows the menu; by default beside the knob, without blocking. Tests
    // replace it to read the menu a click opens.
    std::function<void (juce::PopupMenu)> showMenu;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    // Hears presses on the value box (a child label the look-and-feel makes).
    struct ValueBoxPresses : juce::MouseListener
    {
        explicit ValueBoxPresses (KnobSlider& k) : knob (k) {}
        void mouseDown (const juce::MouseEvent&) override;
        KnobSlider& knob;
    };

    bool opensMenu (const juce::MouseEvent&) const;
    void openMenu();

    std::vector<MenuEntry> menuEntries;
    ValueBoxPresses valueBoxPresses { *this };
    bool menuClickHeld = false;   // the dial ignores the rest of a click that opened the menu

    friend struct KnobSliderTestAccess;   // the tests press the value box as JUCE does

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobSlider)
};
