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

juce::PopupMenu KnobSlider::createMenu()
{
    juce::PopupMenu menu;
    juce::Component::SafePointer<KnobSlider> knob (this);

    for (const auto& entry : menuEntries)
    {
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

    if (menuClickHeld)
        openMenu();
    else
        juce::Slider::mouseDown (e);
}

void KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! menuClickHeld)
        juce::Slider::mouseDrag (e);
}

void KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (std::exchange (menuClickHeld, false))
        return;

    juce::Slider::mouseUp (e);
}

void KnobSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! menuClickHeld)
        juce::Slider::mouseDoubleClick (e);
}

void KnobSlider::ValueBoxPresses::mouseDown (const juce::MouseEvent& e)
{
    // Only the value box itself: the dial handles its own presses, and the
    // text editor open inside the box keeps its own menu.
    const auto* box = dynamic_cast<juce::Label*> (e.eventComponent);

    if (box != nullptr && box->getParentComponent() == &knob && knob.opensMenu (e))
        knob.openMenu();
}
