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

    // While isActive says so, a drag or a wheel turn steps through a list
    // of choices instead of moving the slider: begin at the press, stepBy
    // with the steps from the press (a step per 8 px up or right), end at
    // the release; each wheel notch is one step with its own begin and end.
    struct Stepper
    {
        std::function<bool()> isActive;
        std::function<void()> begin;
        std::function<void (int steps)> stepBy;
        std::function<void()> end;
    };

    void setStepper (Stepper);

    // The menu as it would open now.
    juce::PopupMenu createMenu();

    // Shows the menu; by default beside the knob, without blocking. Tests
    // replace it to read the menu a click opens.
    std::function<void (juce::PopupMenu)> showMenu;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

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
    Stepper stepper;
    bool stepping = false;        // a press began a stepped drag
    bool isStepped() const;

    friend struct KnobSliderTestAccess;   // the tests press the value box as JUCE does

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobSlider)
};
