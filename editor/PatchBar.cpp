// The patch bar: the current patch name, stepping through the patch folder
// and saving the panel as a named patch.

#include "editor/PatchBar.h"

#include "editor/PanelColours.h"
#include "editor/PatchNameDialog.h"
#include "state/PresetFiles.h"
#include "state/StateKeys.h"

namespace
{
// The label reads PATCH, two spaces, a hyphen, two spaces, then the name or
// what went wrong with a save.
constexpr const char* labelPrefix = "PATCH  -  ";
constexpr const char* nameRequiredText = "PATCH  -  NAME REQUIRED";
constexpr const char* saveErrorText = "PATCH  -  SAVE ERROR";

// A message gives way to the patch name after 4 s of animation ticks (30 a
// second), or at the next press anywhere on the panel.
constexpr int messageTicks = 4 * 30;

// The file to load next from `files` (not empty). The current patch is the
// last file whose name matches exactly, letter case included; from there the
// list wraps round at both ends. Without a current patch in the list, ">"
// starts at the first file and "<" at the last.
int neighbourPresetIndex (const juce::Array<juce::File>& files, const juce::String& currentName, int direction)
{
    const int count = files.size();
    int current = -1;

    for (int i = 0; i < count; ++i)
        if (PresetFiles::presetNameOf (files[i]) == currentName)
            current = i;

    if (current < 0)
        return direction > 0 ? 0 : count - 1;

    return ((current + direction) % count + count) % count;
}

// The three buttons in a row on the plate, the label between the arrows.
constexpr int buttonHeight = 21;
} // namespace

PatchBar::PatchBar (LoopwrightAudioProcessor& processor, juce::LookAndFeel& buttonLook)
    : audioProcessor (processor)
{
    for (auto* button : { &presetPrevButton, &presetNextButton, &presetSaveButton })
    {
        button->setLookAndFeel (&buttonLook);
        addAndMakeVisible (*button);
    }

    presetPrevButton.setComponentID ("presetArrowButton");
    presetNextButton.setComponentID ("presetArrowButton");
    presetSaveButton.setComponentID ("presetSaveButton");

    presetPrevButton.onClick = [this] { navigatePreset (-1); };
    presetNextButton.onClick = [this] { navigatePreset (1); };
    presetSaveButton.onClick = [this] { showSavePresetDialog(); };

    presetPrevButton.setTooltip ("Load the previous saved patch.");
    presetNextButton.setTooltip ("Load the next saved patch.");
    presetSaveButton.setTooltip ("Save the current controls, reel positions, and tape-head position as a named patch.");

    presetLabel.setFont (juce::Font (10.0f, juce::Font::bold));
    presetLabel.setJustificationType (juce::Justification::centred);
    presetLabel.setColour (juce::Label::textColourId, PanelColours::patchName);
    presetLabel.setColour (juce::Label::backgroundColourId, PanelColours::patchNameBackground);
    presetLabel.setColour (juce::Label::outlineColourId, PanelColours::patchNameOutline);
    addAndMakeVisible (presetLabel);

    pressAnywhere.onPress = [this] { letGoOfMessage(); };
}

PatchBar::~PatchBar()
{
    for (auto* button : { &presetPrevButton, &presetNextButton, &presetSaveButton })
        button->setLookAndFeel (nullptr);
}

// "<" at the left, the label, ">" and SAVE, 3 px apart (4 before SAVE).
void PatchBar::resized()
{
    presetPrevButton.setBounds (0, 0, 24, buttonHeight);
    presetLabel.setBounds (27, 0, 205, buttonHeight);
    presetNextButton.setBounds (235, 0, 24, buttonHeight);
    presetSaveButton.setBounds (263, 0, 68, buttonHeight);
}

void PatchBar::refreshPresetDisplay()
{
    presetFiles = audioProcessor.getPresetFiles();
    messageTicksLeft = 0;
    presetNameOnLabel = audioProcessor.getCurrentPresetName();
    presetLabel.setText (labelPrefix + presetNameOnLabel.toUpperCase(), juce::dontSendNotification);

    const bool anyPatches = ! presetFiles.isEmpty();
    presetPrevButton.setEnabled (anyPatches);
    presetNextButton.setEnabled (anyPatches);
}

// A state restored from outside the patch bar (the application's "Load a
// saved state", a host session) may carry another patch name. The host may
// restore on any thread, so nothing is told at that moment; instead the
// animation tick compares the name on the label with the state's, which is
// cheap, and refreshes the label only when they differ. A message stays
// until its time is up or the name changes.
void PatchBar::followPresetNameInState()
{
    if (messageTicksLeft > 0 && --messageTicksLeft == 0)
        refreshPresetDisplay();
    else if (audioProcessor.getCurrentPresetName() != presetNameOnLabel)
        refreshPresetDisplay();
}

void PatchBar::showMessage (const juce::String& text)
{
    presetLabel.setText (text, juce::dontSendNotification);
    messageTicksLeft = messageTicks;
}

void PatchBar::letGoOfMessage()
{
    if (messageTicksLeft > 0)
        refreshPresetDisplay();
}

void PatchBar::navigatePreset (int direction)
{
    presetFiles = audioProcessor.getPresetFiles();

    if (presetFiles.isEmpty())
        return;

    const int target = neighbourPresetIndex (presetFiles, audioProcessor.getCurrentPresetName(), direction);

    // A file that has gone or is not a patch leaves everything as it was.
    if (! audioProcessor.loadPresetFile (presetFiles[target]))
        return;

    if (onPatchLoaded != nullptr)
        onPatchLoaded();

    refreshPresetDisplay();
}

void PatchBar::showSavePresetDialog()
{
    const auto currentName = audioProcessor.getCurrentPresetName();
    const auto proposedName = currentName == StateKeys::unsavedPresetName ? juce::String ("New Patch") : currentName;

    auto* dialog = new PatchNameDialog (proposedName);

    // The dialog owns itself and may outlive the panel: a SAVE after the
    // panel has closed does nothing.
    juce::Component::SafePointer<PatchBar> bar (this);
    juce::Component::SafePointer<juce::AlertWindow> window (dialog);

    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([bar, window] (int result)
    {
        if (result != 1 || bar == nullptr || window == nullptr)
            return;

        bar->savePresetFromDialog (window->getTextEditorContents (PatchNameDialog::nameFieldName));
    }), true);

    dialog->focusNameField();
}

void PatchBar::savePresetFromDialog (const juce::String& typedName)
{
    switch (audioProcessor.savePresetNamed (typedName))
    {
        case LoopwrightAudioProcessor::PresetSaveResult::success:
            refreshPresetDisplay();
            break;

        case LoopwrightAudioProcessor::PresetSaveResult::missingName:
            showMessage (nameRequiredText);
            break;

        case LoopwrightAudioProcessor::PresetSaveResult::saveFailed:
            showMessage (saveErrorText);
            break;
    }
}
