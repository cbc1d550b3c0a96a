#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

namespace PanelPlacement
{
    // Gives `group` the smallest bounds that hold every area (in the group's
    // parent's coordinates) and puts each of its children at its area.
    void placeAround (juce::Component& group,
                      std::initializer_list<std::pair<juce::Component*, juce::Rectangle<int>>> childAreas);
}
