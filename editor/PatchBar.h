#pragma once

#include "plugin/LoopwrightAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The strip on the title plate through which the user steps through the
// patch folder and saves the panel as a named patch: "<", the label with the
// current patch's name, ">" and "SAVE". The name shown is always the state's
// ("UNSAVED PATCH" until a patch is loaded or saved); a failed save shows
// its reason on the label until 4 s have passed or the next press anywhere
// on the panel, and so does any other message the panel has for the user.
class PatchBar : public juce::Component
{
public:
    PatchBar (LoopwrightAudioProcessor&, juce::LookAndFeel& buttonLook);
    ~PatchBar() override;

    // Runs after a patch has been loaded from the bar, before the label shows
    // its name: the rest of the panel follows the loaded state there.
    std::function<void()> onPatchLoaded;

    // Re-reads the patch folder, shows the current patch's name and enables
    // the arrows when there is any patch to step to.
    void refreshPresetDisplay();

    // Loads the patch after (+1) or before (-1) the current one, wrapping
    // round; without a current patch in the folder, the first or the last.
    // A file that is gone or is no patch changes nothing.
    void navigatePreset (int direction);

    // Opens the modal "Save Ombrevane Patch" dialog.
    void showSavePresetDialog();

    // Shows `text` on the label in place of the patch name, as a failed
    // save does, until 4 s have passed or the next press anywhere on the
    // panel.
    void showMessage (const juce::String& text);

    // The label's part of the 30 Hz tick: an error text gives way after its
    // time, and the label follows a patch name restored into the state from
    // outside the bar.
    void followPresetNameInState();

    // Hears a press anywhere on the panel: the panel hands it every press,
    // before the press is handled, so an error text gives way.
    juce::MouseListener& pressListener() noexcept { return pressAnywhere; }

    const juce::Array<juce::File>& getPresetFiles() const noexcept { return presetFiles; }

    void resized() override;

    juce::TextButton presetPrevButton { "<" };
    juce::Label presetLabel;
    juce::TextButton presetNextButton { ">" };
    juce::TextButton presetSaveButton { "SAVE" };

private:
    void savePresetFromDialog (const juce::String& typedName);
    void letGoOfMessage();

    struct PressListener : juce::MouseListener
    {
        std::function<void()> onPress;
        void mouseDown (const juce::MouseEvent&) override { if (onPress != nullptr) onPress(); }
    };

    LoopwrightAudioProcessor& audioProcessor;
    juce::Array<juce::File> presetFiles;
    juce::String presetNameOnLabel;   // the state's patch name at the last refresh
    int messageTicksLeft = 0;         // animation ticks a message stays on the label
    PressListener pressAnywhere;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBar)
};
