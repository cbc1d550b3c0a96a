#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "app/files/StateFileLoader.h"
#include "app/files/TapTempo.h"

#include <memory>

class LoopwrightAudioProcessor;

// The application's window: JUCE's standalone plug-in window around one
// processor, with its "Options" menu, except that "Save current state..."
// writes the file as every other file the program writes (io/AtomicFile:
// complete and on the disk, or the previous file whole, and no temporary
// file left by a crash); "Load a saved state..." reads the chosen file under
// the same rules as every other file the program reads
// (app/files/SavedStateFile), away from the message thread, and says why a
// file that is not a saved state was not loaded; and
// "Tempo...", the tempo that Tape Sync's note values follow here, where no
// host gives one (kept in the settings under TempoSetting::key).
class OmbrevaneWindow : public juce::StandaloneFilterWindow
{
public:
    OmbrevaneWindow (const juce::String& title, juce::PropertySet* settings);

private:
    // The title bar's "Options" button (the wrapper's own listener, replaced).
    void buttonClicked (juce::Button*) override;
    void handleOptionsMenuResult (int result);

    void askUserToSaveState();
    void askUserToLoadState();

    void showTempoDialog();
    void useTypedTempo (const juce::String& typed);
    LoopwrightAudioProcessor* processor() const;

    void useStateFile (const juce::File& file, const SavedStateFile::Reading& reading);

    juce::PropertySet* const appSettings;
    std::unique_ptr<juce::FileChooser> saveStateChooser;
    std::unique_ptr<juce::FileChooser> loadStateChooser;
    TapTempo tapTempo;
    std::unique_ptr<juce::TextButton> tapButton;   // inside the tempo dialog while it is open
    StateFileLoader stateFileLoader;
};
