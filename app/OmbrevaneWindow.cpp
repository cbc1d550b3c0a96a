#include "app/OmbrevaneWindow.h"

#include "plugin/LoopwrightAudioProcessor.h"

namespace
{
enum OptionsMenuItem
{
    audioSettingsItem = 1,
    saveStateItem,
    loadStateItem,
    resetItem
};

// No preferred channel configurations: the processor's own stereo buses
// decide. MIDI input devices are not opened automatically.
constexpr bool takeOwnershipOfSettings = false;
constexpr bool autoOpenMidiDevices = false;
} // namespace

OmbrevaneWindow::OmbrevaneWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title,
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    settings,
                                    takeOwnershipOfSettings,
                                    juce::String(),
                                    nullptr,
                                    juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
                                    autoOpenMidiDevices)
{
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

    menu.showMenuAsync (juce::PopupMenu::Options(), [window = juce::Component::SafePointer<OmbrevaneWindow> (this)] (int result) {
        if (window != nullptr)
            window->handleOptionsMenuResult (result);
    });
}

void OmbrevaneWindow::handleOptionsMenuResult (int result)
{
    if (result == loadStateItem)
        askUserToLoadState();
    else if (result != 0)
        handleMenuResult (result);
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

void OmbrevaneWindow::useStateFile (const juce::File& file, const SavedStateFile::Reading& reading)
{
    auto* processor = dynamic_cast<LoopwrightAudioProcessor*> (getAudioProcessor());

    if (processor == nullptr)
        return;

    if (reading.kind == SavedStateFile::Kind::savedState)
    {
        processor->setStateInformation (reading.blob.getData(), (int) reading.blob.getSize());
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            SavedStateFile::problemTitle(),
                                            SavedStateFile::problemText (reading.kind, file, processor->getPresetDirectory()),
                                            {}, this);
}
