/*
 * Sizes a group to the union of its children's areas, given in the parent's coordinates, then sets
 * each child's bounds relative to the group's top-left.
 */
#include "editor/PanelPlacement.h"

void PanelPlacement::placeAround (juce::Component& group,
                                  std::initializer_list<std::pair<juce::Component*, juce::Rectangle<int>>> childAreas)
{
    juce::Rectangle<int> all;

    for (const auto& [child, area] : childAreas)
        all = all.isEmpty() ? area : all.getUnion (area);

    group.setBounds (all);

    for (const auto& [child, area] : childAreas)
        child->setBounds (area - all.getPosition());
}
