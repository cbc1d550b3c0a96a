#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "app/files/StateFileLoader.h"

#include <memory>

// The application's window: JUCE's standalone plug-in window around one
// processor, with its "Options" menu, except that "Load a saved state..."
// reads the chosen file under the same rules as every other file the
// program reads (app/files/SavedStateFile), away from the message thread,
// and says why a file that is not a saved state was not loaded.
class OmbrevaneWindow : public juce::StandaloneFilterWindow
{
public:
    OmbrevaneWindow (const juce::String& title, juce::PropertySet* settings);

private:
    // The title bar's "Options" button (the wrapper's own listener, replaced).
    void buttonClicked (juce::Button*) override;
    void handleOptionsMenuResult (int result);

    void askUserToLoadState();
    void useStateFile (const juce::File& file, const SavedStateFile::Reading& reading);

    std::unique_ptr<juce::FileChooser> loadStateChooser;
    StateFileLoader stateFileLoader;
};
