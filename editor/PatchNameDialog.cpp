#include "editor/PatchNameDialog.h"

PatchNameDialog::PatchNameDialog (const juce::String& proposedName)
    : juce::AlertWindow ("Save Ombrevane Patch", "Name this patch:", juce::MessageBoxIconType::NoIcon, nullptr)
{
    addTextEditor (nameFieldName, proposedName, "PATCH NAME", false);
    addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Setting the proposal queued a message telling the field its own text;
    // delivered after the user's first keys (the window system's events can
    // come first), it would put the proposal back over what was typed. It is
    // delivered now, while the text is still the proposal.
    if (auto* nameField = getTextEditor (nameFieldName))
        nameField->getTextValue().getValueSource().sendChangeMessage (true);
}

void PatchNameDialog::focusNameField()
{
    // The window would give the keyboard to its SAVE button, the only child
    // with a focus order.
    if (auto* nameField = getTextEditor (nameFieldName))
    {
        nameField->grabKeyboardFocus();
        nameField->selectAll();
    }
}
