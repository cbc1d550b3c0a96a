/*
 * Routes each press on the slider to one of three modes: opening the settings menu, stepping
 * through choices, or plain slider handling. mouseDown chooses the mode once and keeps it in
 * menuClickHeld and stepping until mouseUp clears them. A member mouse listener, attached to every
 * nested child, catches presses on the value-box label so they open the same menu. The menu is
 * rebuilt at each opening.
 */
#include "editor/KnobSlider.h"

#include <utility>

KnobSlider::KnobSlider()
{
    showMenu = [this] (juce::PopupMenu menu)
    {
        menu.setLookAndFeel (&getLookAndFeel());
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
    };

    // Nested, so presses on the value box reach it too.
    addMouseListener (&valueBoxPresses, true);
}

KnobSlider::~KnobSlider()
{
    removeMouseListener (&valueBoxPresses);
}

void KnobSlider::setMenuEntries (std::vector<MenuEntry> entries)
{
    menuEntries = std::move (entries);
}

void KnobSlider::setStepper (Stepper s)
{
    stepper = std::move (s);
}

bool KnobSlider::isStepped() const
{
    return stepper.isActive != nullptr && stepper.isActive() && isEnabled();
}

juce::PopupMenu KnobSlider::createMenu()
{
    juce::PopupMenu menu;
    // Choices run after the asynchronous menu closes, so the knob is checked through a safe
    // pointer.
    juce::Component::SafePointer<KnobSlider> knob (this);

    for (const auto& entry : menuEntries)
    {
        // A missing isTicked leaves the entry unticked.
        const auto ticked = entry.isTicked != nullptr && entry.isTicked();
        menu.addItem (entry.text, true, ticked, [knob, choose = entry.onChoose]
        {
            // The panel may have closed while the menu was open.
            if (knob != nullptr && choose != nullptr)
                choose();
        });
    }

    return menu;
}

bool KnobSlider::opensMenu (const juce::MouseEvent& e) const
{
    return e.mods.isPopupMenu() && ! menuEntries.empty() && isEnabled();
}

void KnobSlider::openMenu()
{
    if (showMenu != nullptr)
        showMenu (createMenu());
}

void KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    menuClickHeld = opensMenu (e);

    stepping = ! menuClickHeld && isStepped();

    if (menuClickHeld)
        openMenu();
    else if (stepping)
        stepper.begin();
    else
        juce::Slider::mouseDown (e);
}

void KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    constexpr int pixelsPerStep = 8;

    // Right and up both count as positive: dragging 20 px right and 4 px up gives (20 + 4) / 8 = 3
    // steps.
    if (stepping)
        stepper.stepBy (juce::roundToInt ((float) (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY())
                                          / (float) pixelsPerStep));
    else if (! menuClickHeld)
        juce::Slider::mouseDrag (e);
}

void KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    // Each flag is cleared here, whichever branch the press took.
    if (std::exchange (menuClickHeld, false))
        return;

    if (std::exchange (stepping, false))
    {
        stepper.end();
        return;
    }

    juce::Slider::mouseUp (e);
}

void KnobSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! menuClickHeld && ! isStepped())
        juce::Slider::mouseDoubleClick (e);
}

void KnobSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isStepped())
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    // A horizontal turn takes priority, with its sign flipped. Any non-zero turn is exactly one
    // step, however large.
    const float turn = (wheel.deltaX == 0.0f ? wheel.deltaY : -wheel.deltaX) * (wheel.isReversed ? -1.0f : 1.0f);

    if (turn != 0.0f)
    {
        stepper.begin();
        stepper.stepBy (turn > 0.0f ? 1 : -1);
        stepper.end();
    }
}

void KnobSlider::ValueBoxPresses::mouseDown (const juce::MouseEvent& e)
{
    // Only the value box itself: the dial handles its own presses, and the
    // text editor open inside the box keeps its own menu.
    const auto* box = dynamic_cast<juce::Label*> (e.eventComponent);

    // Only a label that is a direct child of this slider counts.
    if (box != nullptr && box->getParentComponent() == &knob && knob.opensMenu (e))
        knob.openMenu();
}
