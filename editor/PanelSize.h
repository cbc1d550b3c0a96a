#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The size the user wants the panel at, in percent of its design size
// (760 x 782), chosen from the panel's popup menu and remembered for the
// user across instances and sessions, by the application and the plug-ins
// alike, in a small settings file of the product's own:
// $XDG_CONFIG_HOME/Ombrevane/panel.conf (~/.config/Ombrevane/panel.conf
// when XDG_CONFIG_HOME is unset or not an absolute path), one line
// "size=150". Not part of any patch or saved state.
namespace PanelSize
{
    // The sizes offered, in percent.
    inline constexpr std::array<int, 5> choices { 75, 100, 125, 150, 200 };
    inline constexpr int standard = 100;

    juce::File settingsFile();

    // The remembered size; the standard size when there is none, or the file
    // is missing, too large, damaged or names a size not offered.
    int load();

    // Remembers `percent` (one of the choices), replacing the file whole;
    // false when it could not be written (the previous file stays whole).
    bool save (int percent);

    // The "Panel size" menu: one item per choice ("75 %" ...), its item ID
    // the percent, the current size ticked.
    juce::PopupMenu menu (int currentPercent);
}
