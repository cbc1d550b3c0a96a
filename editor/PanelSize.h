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

    // The remembered size: a choice this process could not store (below),
    // or else the file's; the standard size when there is none, or the file
    // is missing, too large, damaged or names a size not offered.
    int load();

    enum class SaveOutcome {
        saved,         // in the file, for every panel from now on
        notSaved,      // the file could not be written: the choice holds
                       // for the panels of this process only, and the user
                       // is to be told (PanelSize::notSavedMessage)
        notSavedAgain, // the same, after the user was told at an earlier
                       // failure with no successful save since
        refused        // not one of the choices: nothing changes
    };

    // Remembers `percent` (one of the choices), replacing the file whole.
    // When the file cannot be written (its folder read-only or full,
    // panel.conf a folder, XDG_CONFIG_HOME a file), the previous file stays
    // whole and panels opened later in this process still take the choice.
    SaveOutcome save (int percent);

    // What the patch bar's label says when a chosen size could not be
    // stored, in the style of its save errors.
    inline constexpr const char* notSavedMessage = "PANEL SIZE  -  NOT SAVED";

    // The "Panel size" menu: one item per choice ("75 %" ...), its item ID
    // the percent, the current size ticked.
    juce::PopupMenu menu (int currentPercent);
}
