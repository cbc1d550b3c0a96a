#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The "Save Ombrevane Patch" dialog: a name field holding the proposed name
// and the SAVE and CANCEL buttons (Return and Escape). The name field holds
// the keyboard with the proposal selected, so what the user types at once
// replaces it, however soon the first key comes.
class PatchNameDialog : public juce::AlertWindow
{
public:
    static constexpr const char* nameFieldName = "patchName";

    explicit PatchNameDialog (const juce::String& proposedName);

    // Gives the name field the keyboard, the proposal selected.
    void focusNameField();
};
