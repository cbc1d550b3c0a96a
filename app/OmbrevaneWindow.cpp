/*
 * Extends the standalone plug-in window with its own Options menu. The title-bar button builds the
 * menu, and the asynchronous result is sent to save, load or tempo handling, or to the wrapper's
 * own handler. Saving writes the processor state through AtomicFile. Loading hands the chosen file
 * to StateFileLoader, whose callback either restores a saved state or explains the refusal. The
 * tempo dialog uses the window's TapTempo and TAP button members, and an accepted tempo goes both
 * to the processor and to the settings under TempoSetting::key, which the constructor reads back
 * at the next start.
 */
#include "app/OmbrevaneWindow.h"

#include "app/files/TempoSetting.h"
#include "io/AtomicFile.h"
#include "plugin/LoopwrightAudioProcessor.h"

namespace
{
// Ids start at 1 because a popup menu reports 0 when it is dismissed without a choice, and
// handleOptionsMenuResult relies on that.
enum OptionsMenuItem
{
    audioSettingsItem = 1,
    saveStateItem,
    loadStateItem,
    resetItem,
    tempoItem
};

// Return codes bound to the SET and CANCEL buttons; only tempoDialogSet makes the modal callback
// use the typed text.
enum TempoDialogResult
{
    tempoDialogCancel = 0,
    tempoDialogSet
};

// No preferred channel configurations: the processor's own stereo buses
// decide. MIDI input devices are not opened automatically.
constexpr bool takeOwnershipOfSettings = false;
constexpr bool autoOpenMidiDevices = false;
} // namespace

// The settings pointer is neither owned nor copied: the base window and appSettings keep the
// caller's pointer, so the property set must outlive the window. An absent or unparseable stored
// tempo leaves the processor's tempo untouched.
OmbrevaneWindow::OmbrevaneWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title,
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    settings,
                                    takeOwnershipOfSettings,
                                    juce::String(),
                                    nullptr,
                                    juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
                                    autoOpenMidiDevices),
      appSettings (settings)
{
    // The tempo of the last session; 120 BPM on a first start.
    if (appSettings != nullptr && processor() != nullptr)
        if (const auto tempo = TempoSetting::parse (appSettings->getValue (TempoSetting::key)))
            processor()->setTempo (*tempo);
}

// Null when there is no processor or it is not a LoopwrightAudioProcessor, so callers check the
// result before use.
LoopwrightAudioProcessor* OmbrevaneWindow::processor() const
{
    return dynamic_cast<LoopwrightAudioProcessor*> (getAudioProcessor());
}

void OmbrevaneWindow::buttonClicked (juce::Button*)
{
    // The wrapper's menu, item for item.
    juce::PopupMenu menu;
    menu.addItem (audioSettingsItem, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveStateItem, TRANS ("Save current state..."));
    menu.addItem (loadStateItem, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetItem, TRANS ("Reset to default state"));
    menu.addSeparator();
    menu.addItem (tempoItem, TRANS ("Tempo..."));

    // The menu outlives this call; the SafePointer makes the callback do nothing if the window is
    // destroyed before a choice is made.
    menu.showMenuAsync (juce::PopupMenu::Options(), [window = juce::Component::SafePointer<OmbrevaneWindow> (this)] (int result) {
        if (window != nullptr)
            window->handleOptionsMenuResult (result);
    });
}

void OmbrevaneWindow::handleOptionsMenuResult (int result)
{
    // Save, load and tempo are handled here. Any other nonzero id (audio settings, reset) goes to
    // the wrapper's handleMenuResult, and 0, a dismissed menu, does nothing.
    if (result == saveStateItem)
        askUserToSaveState();
    else if (result == loadStateItem)
        askUserToLoadState();
    else if (result == tempoItem)
        showTempoDialog();
    else if (result != 0)
        handleMenuResult (result);
}

void OmbrevaneWindow::askUserToSaveState()
{
    // The chooser lives in a member because launchAsync returns at once and the chooser must
    // survive until its callback runs; a new request replaces the previous chooser.
    saveStateChooser = std::make_unique<juce::FileChooser> (TRANS ("Save current state"), pluginHolder->getLastFile());

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    saveStateChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser) {
        // An empty File result means the dialog was cancelled, so nothing is written and the
        // last-used file is not updated.
        if (chooser.getResult() == juce::File() || getAudioProcessor() == nullptr)
            return;

        pluginHolder->setLastFile (chooser);

        juce::MemoryBlock state;
        getAudioProcessor()->getStateInformation (state);

        if (AtomicFile::replaceWithData (chooser.getResult(), state).failed())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst saving"),
                                                    TRANS ("Couldn't write to the specified file!"), {}, this);
    });
}

void OmbrevaneWindow::askUserToLoadState()
{
    loadStateChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), pluginHolder->getLastFile());

    loadStateChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                   [this] (const juce::FileChooser& chooser) {
        if (chooser.getResult() == juce::File())
            return;

        pluginHolder->setLastFile (chooser);
        stateFileLoader.load (chooser.getResult(), [this] (const juce::File& file, const SavedStateFile::Reading& reading) {
            useStateFile (file, reading);
        });
    });
}

// Only a savedState reading carries bytes in blob, so every other kind is reported and not
// restored. Without a processor the result is dropped with no message.
void OmbrevaneWindow::useStateFile (const juce::File& file, const SavedStateFile::Reading& reading)
{
    auto* ombrevane = processor();

    if (ombrevane == nullptr)
        return;

    if (reading.kind == SavedStateFile::Kind::savedState)
    {
        // The blob was read with the StateXmlParser::maximumDocumentBytes limit in
        // SavedStateFile::read, which keeps its size within int range for this cast.
        ombrevane->setStateInformation (reading.blob.getData(), (int) reading.blob.getSize());
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            SavedStateFile::problemTitle(),
                                            SavedStateFile::problemText (reading.kind, file, ombrevane->getPresetDirectory()),
                                            {}, this);
}

void OmbrevaneWindow::showTempoDialog()
{
    if (processor() == nullptr)
        return;

    // The dialog is handed to enterModalState with deleteWhenDismissed set, so the modal manager
    // deletes it; the window keeps only SafePointers to it.
    auto* dialog = new juce::AlertWindow (TRANS ("Tempo"),
                                          TRANS ("The tempo that Tape Sync's note values follow, in beats per minute "
                                                 "(20 to 999). Type it, or TAP in time."),
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("bpm", TempoSetting::format (processor()->getTempo()), "BPM", false);

    // Taps from an earlier dialog are discarded. The TAP button is owned by the window because
    // addCustomComponent does not take ownership, and the next dialog replaces it.
    tapTempo = {};
    tapButton = std::make_unique<juce::TextButton> (TRANS ("TAP"));
    tapButton->setName ({});                    // no caption above it: the button says what it is
    tapButton->setSize (120, 32);
    tapButton->setWantsKeyboardFocus (false);   // the typing stays in the field
    dialog->addCustomComponent (tapButton.get());

    dialog->addButton (TRANS ("SET"), tempoDialogSet, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (TRANS ("CANCEL"), tempoDialogCancel, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<OmbrevaneWindow> window (this);
    juce::Component::SafePointer<juce::AlertWindow> tempoDialog (dialog);

    // The tempoDialog check stops a late click from writing into a deleted dialog. A tap that does
    // not yet yield a tempo leaves the field as it is.
    tapButton->onClick = [this, tempoDialog]
    {
        if (tempoDialog == nullptr)
            return;

        if (const auto tapped = tapTempo.tap (juce::Time::getMillisecondCounterHiRes()))
            if (auto* field = tempoDialog->getTextEditor ("bpm"))
                field->setText (TempoSetting::format (*tapped));
    };

    // The callback captures SafePointers rather than this, because the dialog can be dismissed
    // after the window is gone. CANCEL, Escape or a vanished window or dialog changes nothing.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([window, tempoDialog] (int result)
    {
        if (result != tempoDialogSet || window == nullptr || tempoDialog == nullptr)
            return;

        window->useTypedTempo (tempoDialog->getTextEditorContents ("bpm"));
    }), true);

    // The window gives the keyboard to its first button; the field takes it
    // instead, with the tempo selected, so typing replaces it and Return
    // sets the typed tempo.
    if (auto* field = dialog->getTextEditor ("bpm"))
    {
        // Allows at most 16 characters of digits and points. Text such as "1.2.3" or "5" still
        // passes this filter and is rejected later by TempoSetting::parse in useTypedTempo.
        field->setInputRestrictions (16, "0123456789.");
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

void OmbrevaneWindow::useTypedTempo (const juce::String& typed)
{
    const auto tempo = TempoSetting::parse (typed);

    // A rejected text changes neither the processor nor the settings, and the message quotes it
    // exactly as typed.
    if (! tempo.has_value())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Tempo not changed"),
                                                "\"" + typed + "\" " + TRANS ("is not a tempo: type a number of beats per "
                                                                                "minute from 20 to 999."),
                                                {}, this);
        return;
    }

    if (auto* ombrevane = processor())
        ombrevane->setTempo (*tempo);

    // The constructor reads this key at the next start; the value is stored in the same format the
    // dialog displays.
    if (appSettings != nullptr)
        appSettings->setValue (TempoSetting::key, TempoSetting::format (*tempo));
}
