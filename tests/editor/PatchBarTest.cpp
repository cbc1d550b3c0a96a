// The patch bar: stepping through the patch folder with "<" and ">", what a
// load brings onto the panel, the save dialog and the label's texts. Clicks
// and the dialog run through the message loop, as they do for a user.

#include "tests/editor/EditorTestFixture.h"
#include "tests/editor/DialogSupport.h"

#include "editor/PatchBar.h"
#include "editor/RetroLookAndFeel.h"

#include "state/StateKeys.h"
#include "tests/support/FileSizeLimit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

namespace
{
const char* const factoryNames[] = { "01 - Silver Slap", "02 - Ghost Capstan", "03 - Wire Cathedral",
                                     "04 - Dub Dynamo", "05 - Polar Drift", "06 - Infinite Orchard" };

// A patch bar on its own, as the panel builds it: the factory patches are
// written first.
class PatchBarTest : public EditorTest
{
protected:
    void SetUp() override { openBar(); }

    void openBar()
    {
        closeBar();
        processor.ensureFactoryPresets();
        bar = std::make_unique<PatchBar> (processor, look);
        shown = bar.get();
        shown->refreshPresetDisplay();
    }

    void closeBar()
    {
        shown = nullptr;
        bar.reset();
        closeEditor();
    }

    // The bar on a whole panel instead, for what a load brings onto the rest
    // of the panel.
    void openPanel()
    {
        closeBar();
        openEditor();
        shown = &editor->getPatchBar();
    }

    PatchBar& patchBar() { return *shown; }

    void TearDown() override
    {
        // A dialog a failed test left open goes with its test.
        for (int i = 0; i < 10 && saveDialog() != nullptr; ++i)
        {
            auto* dialog = saveDialog();
            dialog->exitModalState (0);
            dispatchPendingMessages();
        }
    }

    ScreenForDialogs screen;
    RetroLookAndFeel look;
    std::unique_ptr<PatchBar> bar;
    PatchBar* shown = nullptr;

    juce::File patchFolder() const { return processor.getPresetDirectory(); }
    juce::File patchFile (const juce::String& name) const { return patchFolder().getChildFile (name + ".lwtp"); }
    juce::String label() { return patchBar().presetLabel.getText(); }
    juce::String currentName() const { return processor.getCurrentPresetName(); }

    void click (juce::Button& button)
    {
        button.triggerClick();
        dispatchPendingMessages();
    }

    void next() { click (patchBar().presetNextButton); }
    void previous() { click (patchBar().presetPrevButton); }

    // The current patch as the state holds it; the label keeps what it showed.
    void makeCurrent (const juce::String& name) { processor.setPanelProperty (StateKeys::presetName, name); }

    // Steps ">" until `name` is the current patch.
    void stepTo (const juce::String& name)
    {
        for (int i = 0; i <= patchBar().getPresetFiles().size() + 1 && currentName() != name; ++i)
            next();

        ASSERT_EQ (currentName(), name);
    }

    // Every parameter's value in its own units.
    std::map<juce::String, float> parameterValues (const LoopwrightAudioProcessor& p) const
    {
        std::map<juce::String, float> values;
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->getParameterID()] = p.parameters.getRawParameterValue (ranged->getParameterID())->load();
        return values;
    }

    // The values the patch file gives a fresh processor that reads it.
    std::map<juce::String, float> valuesInFile (const juce::File& file) const
    {
        LoopwrightAudioProcessor reader;
        EXPECT_TRUE (reader.loadPresetFile (file)) << file.getFullPathName();
        return parameterValues (reader);
    }

    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : patchFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
            names.add (f.getRelativePathFrom (patchFolder()) + " " + juce::String (f.getSize()));
        names.sort (false);
        return names;
    }

    // A patch with the current values and the given panel properties.
    void writePatch (const juce::String& name, const juce::NamedValueSet& properties)
    {
        auto state = processor.parameters.copyState();
        for (const auto& property : properties)
            state.setProperty (property.name, property.value, nullptr);

        const auto xml = state.createXml();
        ASSERT_TRUE (xml != nullptr && xml->writeTo (patchFile (name)));
    }

    // The save dialog that is open now, or null.
    juce::AlertWindow* saveDialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::AlertWindow& openSaveDialog()
    {
        click (patchBar().presetSaveButton);
        auto* dialog = saveDialog();
        EXPECT_NE (dialog, nullptr) << "SAVE opened no modal dialog";
        if (dialog == nullptr)
            throw std::runtime_error ("no dialog");
        return *dialog;
    }

    juce::TextButton* dialogButton (juce::AlertWindow& dialog, const juce::String& name)
    {
        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getName() == name)
                return button;
        return nullptr;
    }

    void typeName (juce::AlertWindow& dialog, const juce::String& name)
    {
        auto* field = dialog.getTextEditor ("patchName");
        ASSERT_NE (field, nullptr);
        field->setText (name);
    }

    void pressKey (juce::AlertWindow& dialog, int keyCode)
    {
        // The dialog's own key handling, as for a key typed into it.
        static_cast<juce::Component&> (dialog).keyPressed (juce::KeyPress (keyCode));
        dispatchPendingMessages();
    }

    void saveAs (const juce::String& name)
    {
        auto& dialog = openSaveDialog();
        typeName (dialog, name);
        pressKey (dialog, juce::KeyPress::returnKey);
        ASSERT_EQ (saveDialog(), nullptr) << "the dialog stayed open";
    }
};
} // namespace

TEST_F (PatchBarTest, ArrowsStepThroughTheFolderAndWrapAtBothEnds)
{
    struct Row
    {
        const char* current;   // the state's patch name before the click
        int direction;
        const char* loaded;
    };

    const Row rows[] = {
        { "UNSAVED PATCH", +1, "01 - Silver Slap" },
        { "UNSAVED PATCH", -1, "06 - Infinite Orchard" },
        { "06 - Infinite Orchard", +1, "01 - Silver Slap" },
        { "01 - Silver Slap", -1, "06 - Infinite Orchard" },
        { "02 - Ghost Capstan", +1, "03 - Wire Cathedral" },
        { "04 - Dub Dynamo", -1, "03 - Wire Cathedral" },
        { "02 - GHOST CAPSTAN", +1, "01 - Silver Slap" },      // letter case differs: no match
        { "02 - ghost capstan", -1, "06 - Infinite Orchard" },
        { "Deleted Patch", +1, "01 - Silver Slap" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.current) + (row.direction > 0 ? " >" : " <"));
        makeCurrent (row.current);

        if (row.direction > 0)
            next();
        else
            previous();

        EXPECT_EQ (currentName(), row.loaded);
        EXPECT_EQ (label(), "PATCH  -  " + juce::String (row.loaded).toUpperCase());
        EXPECT_EQ (parameterValues (processor), valuesInFile (patchFile (row.loaded)));
    }
}

TEST_F (PatchBarTest, LoadedPatchShowsInUpperCaseWhileTheFileKeepsItsCase)
{
    makeCurrent ("01 - Silver Slap");
    next();

    EXPECT_EQ (label(), "PATCH  -  02 - GHOST CAPSTAN");
    EXPECT_EQ (currentName(), "02 - Ghost Capstan");
    EXPECT_TRUE (patchFile ("02 - Ghost Capstan").existsAsFile());
    EXPECT_TRUE (patchBar().presetPrevButton.isEnabled());
    EXPECT_TRUE (patchBar().presetNextButton.isEnabled());
}

// Every factory patch, reached with ">", sets every parameter to its file's
// value, including the delay across changes of the delay mode, and gives
// the TAPE LENGTH knob the loaded mode's range.
TEST_F (PatchBarTest, SteppingThroughTheFactoryPatchesLoadsEachOneWhole)
{
    openPanel();

    for (const auto* name : factoryNames)
    {
        SCOPED_TRACE (name);
        next();
        ASSERT_EQ (currentName(), name);
        EXPECT_EQ (parameterValues (processor), valuesInFile (patchFile (name)));

        const bool longMode = rawValue ("delayMode") >= 0.5f;
        EXPECT_EQ (editor->getTapeSection().getDelayRange().button.getToggleState(), longMode);
        EXPECT_DOUBLE_EQ (editor->getTapeSection().getKnob (0).slider.getMaximum(), longMode ? 120.0 : 2.0);
        EXPECT_NEAR (editor->getTapeSection().getKnob (0).slider.getValue(), rawValue ("delay"), 1.0e-4);
    }
}

// A load brings the patch's reels, its head pair and its help switch onto
// the panel at once; absent properties read as home and as helper messages
// on.
TEST_F (PatchBarTest, LoadSetsReelsHeadsAndTheHelpSwitchFromThePatch)
{
    openPanel();
    setParameter ("delayMode", 1.0f);
    setParameter ("delay", 4.0f);

    juce::NamedValueSet apart;
    apart.set (StateKeys::leftReelOffset, -30.0);
    apart.set (StateKeys::rightReelOffset, 45.5);
    apart.set (StateKeys::headCenterOffset, 12.0);
    apart.set (StateKeys::showHelperMessages, false);
    writePatch ("07 - Heads Apart", apart);

    juce::NamedValueSet farOff;
    farOff.set (StateKeys::headCenterOffset, 5000.0);
    writePatch ("08 - Far Off", farOff);

    makeCurrent ("06 - Infinite Orchard");
    next();
    ASSERT_EQ (currentName(), "07 - Heads Apart");
    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, -30.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 45.5f);
    EXPECT_EQ (editor->getDeck().getOffsets().headCenterOffset, 12.0f);
    EXPECT_FALSE (editor->areHelperMessagesEnabled());
    EXPECT_EQ (editor->getTapeSection().getKnob (0).slider.getTooltip(), "");
    EXPECT_EQ (editor->getDeck().tooltipAt (editor->getDeck().leftReelCentre()), "");
    EXPECT_EQ (patchBar().presetSaveButton.getTooltip(),
               "Save the current controls, reel positions, and tape-head position as a named patch.");

    // The head pair is held within its travel, as when the panel opens; the
    // state keeps the stored value.
    next();
    ASSERT_EQ (currentName(), "08 - Far Off");
    const auto [record, playback] = editor->getTapeHeadBounds();
    const float spacing = playback.getCentreX() - record.getCentreX();
    const float travel = std::min (165.0f - spacing / 2.0f, spacing / 2.0f - 11.0f);
    EXPECT_NEAR (editor->getDeck().getOffsets().headCenterOffset, travel, 1.0e-3f);
    EXPECT_EQ ((double) processor.getPanelProperty (StateKeys::headCenterOffset, 0.0), 5000.0);
    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, 0.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 0.0f);
    EXPECT_TRUE (editor->areHelperMessagesEnabled());
    EXPECT_EQ ((bool) processor.getPanelProperty (StateKeys::showHelperMessages, false), true);
    EXPECT_EQ (editor->getTapeSection().getKnob (0).slider.getTooltip(),
               "Tape Length: sets the delay time within the selected Short or Long range.");

    // A factory patch made before any head drag has no head offset: home.
    next();
    ASSERT_EQ (currentName(), "01 - Silver Slap");
    EXPECT_EQ (editor->getDeck().getOffsets().headCenterOffset, 0.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().leftReelOffset, -18.0f);
    EXPECT_EQ (editor->getDeck().getOffsets().rightReelOffset, 18.0f);
}

// The current patch is the file of that name, whatever name the file holds
// inside; the label and the next step go by the file.
TEST_F (PatchBarTest, PatchWhoseStoredNameDiffersFromItsFileNameGoesByTheFileName)
{
    juce::NamedValueSet misnamed;
    misnamed.set (StateKeys::presetName, "Something Else");
    writePatch ("Zither", misnamed);

    previous();
    EXPECT_EQ (currentName(), "Zither");
    EXPECT_EQ (label(), "PATCH  -  ZITHER");

    previous();
    EXPECT_EQ (currentName(), "06 - Infinite Orchard");
}

// A file that cannot be read as a patch leaves the label, the controls and
// the arrows as they were; only the list is read anew.
TEST_F (PatchBarTest, UnreadablePatchChangesNothingButTheList)
{
    struct Row
    {
        const char* what;
        std::function<void (const juce::File&)> spoil;
    };

    const Row rows[] = {
        { "plain text", [] (const juce::File& f) { f.replaceWithText ("just some words"); } },
        { "another document", [] (const juce::File& f) { f.replaceWithText ("<SOMETHING/>"); } },
        { "empty", [] (const juce::File& f) { f.replaceWithText (""); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        openBar();
        makeCurrent ("01 - Silver Slap");
        next();
        ASSERT_EQ (currentName(), "02 - Ghost Capstan");

        row.spoil (patchFile ("03 - Wire Cathedral"));
        writePatch ("10 - Added Later", {});
        const auto before = parameterValues (processor);

        next();

        EXPECT_EQ (currentName(), "02 - Ghost Capstan");
        EXPECT_EQ (label(), "PATCH  -  02 - GHOST CAPSTAN");
        EXPECT_EQ (parameterValues (processor), before);
        EXPECT_TRUE (patchBar().presetNextButton.isEnabled());
        EXPECT_EQ (patchBar().getPresetFiles().getLast().getFileName(), "10 - Added Later.lwtp");

        patchFile ("03 - Wire Cathedral").deleteFile();
        patchFile ("10 - Added Later").deleteFile();
        processor.ensureFactoryPresets();
    }
}

TEST_F (PatchBarTest, EmptyListDisablesTheArrowsOnlyAtARefresh)
{
    makeCurrent ("02 - Ghost Capstan");
    patchBar().refreshPresetDisplay();
    for (const auto& f : patchBar().getPresetFiles())
        ASSERT_TRUE (f.deleteFile());

    // A click that finds nothing changes nothing, the arrows included.
    next();
    EXPECT_EQ (currentName(), "02 - Ghost Capstan");
    EXPECT_EQ (label(), "PATCH  -  02 - GHOST CAPSTAN");
    EXPECT_TRUE (patchBar().presetNextButton.isEnabled());
    EXPECT_TRUE (patchBar().presetPrevButton.isEnabled());

    patchBar().refreshPresetDisplay();
    EXPECT_FALSE (patchBar().presetNextButton.isEnabled());
    EXPECT_FALSE (patchBar().presetPrevButton.isEnabled());
    EXPECT_TRUE (patchBar().presetSaveButton.isEnabled());
    EXPECT_EQ (label(), "PATCH  -  02 - GHOST CAPSTAN");
}

//==============================================================================
TEST_F (PatchBarTest, SaveDialogAsksForANameProposingTheCurrentOne)
{
    struct Row
    {
        const char* current;
        const char* proposed;
    };

    const Row rows[] = {
        { "UNSAVED PATCH", "New Patch" },
        { "04 - Dub Dynamo", "04 - Dub Dynamo" },
        { "unsaved patch", "unsaved patch" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.current);
        makeCurrent (row.current);
        auto& dialog = openSaveDialog();

        EXPECT_EQ (dialog.getName(), "Save Ombrevane Patch");
        auto* field = dialog.getTextEditor ("patchName");
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getText(), row.proposed);
        EXPECT_EQ (field->getPasswordCharacter(), 0);
        EXPECT_EQ (dialog.getNumButtons(), 2);

        auto* save = dialogButton (dialog, "SAVE");
        auto* cancel = dialogButton (dialog, "CANCEL");
        ASSERT_NE (save, nullptr);
        ASSERT_NE (cancel, nullptr);
        EXPECT_TRUE (save->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (cancel->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

        pressKey (dialog, juce::KeyPress::escapeKey);
        EXPECT_EQ (saveDialog(), nullptr);
    }
}

// Keys typed the moment the dialog is up replace the proposal, and stay:
// the messages the dialog queued while it opened (the window system's events
// can come before them) do not put the proposal back.
TEST_F (PatchBarTest, KeysTypedAtOnceReplaceTheProposalForGood)
{
    makeCurrent ("01 - Silver Slap");
    patchBar().showSavePresetDialog();   // no messages delivered yet
    auto* dialog = saveDialog();
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("patchName");
    ASSERT_NE (field, nullptr);

    for (const auto c : juce::String ("Tape Echo 7"))
        static_cast<juce::Component*> (field)->keyPressed (juce::KeyPress ((int) c, {}, c));

    EXPECT_EQ (field->getText(), "Tape Echo 7");
    dispatchPendingMessages();
    EXPECT_EQ (field->getText(), "Tape Echo 7");
}

// Saving writes the whole state under the typed name, and the label, the
// list and the arrows follow.
TEST_F (PatchBarTest, SaveWritesThePatchAndTheLabelShowsItsName)
{
    setParameter ("feedback", 0.61f);
    setParameter ("tone", 3100.0f);
    processor.setPanelProperty (StateKeys::headCenterOffset, -7.5);

    ASSERT_NO_FATAL_FAILURE (saveAs ("  Night Bus.v2  "));

    const auto file = patchFile ("Night Bus");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (valuesInFile (file), parameterValues (processor));
    const auto saved = juce::XmlDocument::parse (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "Night Bus");
    EXPECT_EQ (saved->getDoubleAttribute ("headCenterOffset"), -7.5);

    EXPECT_EQ (currentName(), "Night Bus");
    EXPECT_EQ (label(), "PATCH  -  NIGHT BUS");
    EXPECT_TRUE (patchBar().getPresetFiles().contains (file));
    EXPECT_TRUE (patchBar().presetNextButton.isEnabled());

    // Return on the proposed name overwrites the loaded patch.
    setParameter ("feedback", 0.2f);
    auto& dialog = openSaveDialog();
    EXPECT_EQ (dialog.getTextEditorContents ("patchName"), "Night Bus");
    pressKey (dialog, juce::KeyPress::returnKey);
    EXPECT_NEAR (valuesInFile (file)["feedback"], 0.2f, 1.0e-6f);
}

// A panel that opened without a patch folder gets one with its first save.
TEST_F (PatchBarTest, SaveFromAPanelWithoutPatchesEnablesTheArrows)
{
    closeBar();
    ASSERT_TRUE (patchFolder().deleteRecursively());
    ASSERT_TRUE (patchFolder().replaceWithText ("a file where the folder goes"));
    openBar();
    ASSERT_FALSE (patchBar().presetNextButton.isEnabled());
    ASSERT_TRUE (patchFolder().deleteFile());

    ASSERT_NO_FATAL_FAILURE (saveAs ("First"));

    EXPECT_TRUE (patchFile ("First").existsAsFile());
    EXPECT_EQ (label(), "PATCH  -  FIRST");
    EXPECT_TRUE (patchBar().presetNextButton.isEnabled());
    EXPECT_TRUE (patchBar().presetPrevButton.isEnabled());
}

// Escape, CANCEL, a missing name and a failed write: no file is added or
// changed and the patch name stays; the label says what went wrong.
TEST_F (PatchBarTest, DialogOutcomesThatSaveNothing)
{
    struct Row
    {
        const char* what;
        const char* typed;
        std::function<void (juce::AlertWindow&)> dismiss;
        const char* labelAfter;
    };

    const auto escape = [this] (juce::AlertWindow& d) { pressKey (d, juce::KeyPress::escapeKey); };
    const auto cancel = [this] (juce::AlertWindow& d) { click (*dialogButton (d, "CANCEL")); };
    const auto save = [this] (juce::AlertWindow& d) { click (*dialogButton (d, "SAVE")); };

    const Row rows[] = {
        { "Escape", "Escaped", escape, "PATCH  -  03 - WIRE CATHEDRAL" },
        { "CANCEL", "Cancelled", cancel, "PATCH  -  03 - WIRE CATHEDRAL" },
        { "blank name", "   ", save, "PATCH  -  NAME REQUIRED" },
        { "only illegal characters", "\"*?", save, "PATCH  -  NAME REQUIRED" },
        { "a folder where the file goes", "Blocked", save, "PATCH  -  SAVE ERROR" },
    };

    ASSERT_TRUE (patchFolder().getChildFile ("Blocked.lwtp").createDirectory().wasOk());
    ASSERT_TRUE (patchFolder().getChildFile ("Blocked.lwtp").getChildFile ("keep").replaceWithText ("x"));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        openBar();
        makeCurrent ("02 - Ghost Capstan");
        next();
        setParameter ("mix", 0.77f);
        const auto before = filesInFolder();

        auto& dialog = openSaveDialog();
        typeName (dialog, row.typed);
        row.dismiss (dialog);

        EXPECT_EQ (saveDialog(), nullptr);
        EXPECT_EQ (filesInFolder(), before);
        EXPECT_EQ (currentName(), "03 - Wire Cathedral");
        EXPECT_EQ (label(), row.labelAfter);

        // An error text stays for 4 s of ticks, then the name is back.
        for (int tick = 1; tick < 4 * 30; ++tick)
            patchBar().followPresetNameInState();
        EXPECT_EQ (label(), row.labelAfter);
        patchBar().followPresetNameInState();
        EXPECT_EQ (label(), "PATCH  -  03 - WIRE CATHEDRAL");
    }
}

// An error text gives way to the patch name at the next press anywhere on
// the panel, before the press is handled.
TEST_F (PatchBarTest, ErrorTextGivesWayAtTheNextPress)
{
    makeCurrent ("02 - Ghost Capstan");
    next();
    saveAs ("   ");
    ASSERT_EQ (label(), "PATCH  -  NAME REQUIRED");

    juce::Slider knob;
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                  juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                  0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                  juce::Time::getCurrentTime(), 1, false);
    patchBar().pressListener().mouseDown (press);

    EXPECT_EQ (label(), "PATCH  -  03 - WIRE CATHEDRAL");
}

// Return on the proposed name overwrites the loaded patch; when that write
// stops short (a full disk) the old file stays whole, the patch name stays,
// and the label says so.
TEST_F (PatchBarTest, FailedOverwriteKeepsThePatchAndSaysSo)
{
    makeCurrent ("04 - Dub Dynamo");
    next();
    const auto file = patchFile ("05 - Polar Drift");
    const auto original = file.loadFileAsString();
    const auto before = filesInFolder();

    setParameter ("mix", 0.11f);
    auto& dialog = openSaveDialog();
    ASSERT_EQ (dialog.getTextEditorContents ("patchName"), "05 - Polar Drift");
    {
        FileSizeLimit fullDisk (512);
        pressKey (dialog, juce::KeyPress::returnKey);
    }

    EXPECT_EQ (saveDialog(), nullptr);
    EXPECT_EQ (label(), "PATCH  -  SAVE ERROR");
    EXPECT_EQ (currentName(), "05 - Polar Drift");
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_EQ (filesInFolder(), before);
}

TEST_F (PatchBarTest, SaveAfterThePanelClosedDoesNothing)
{
    auto& dialog = openSaveDialog();
    typeName (dialog, "Orphan");
    juce::Component::SafePointer<juce::AlertWindow> window (&dialog);

    closeBar();
    ASSERT_NE (window.getComponent(), nullptr) << "the dialog outlives the panel";
    click (*dialogButton (*window, "SAVE"));

    EXPECT_EQ (window.getComponent(), nullptr);
    EXPECT_FALSE (patchFile ("Orphan").existsAsFile());
    EXPECT_EQ (currentName(), "UNSAVED PATCH");
}

//==============================================================================
// A state restored from outside the patch bar, on whatever thread the host
// uses, reaches the label at the next tick of the panel, never on the
// host's thread.
TEST_F (PatchBarTest, LabelFollowsAStateRestoredFromOutsideTheBar)
{
    struct Row
    {
        const char* restoredName;   // null: the state has no patch name
        const char* labelAfter;
    };

    const Row rows[] = {
        { "Session Patch", "PATCH  -  SESSION PATCH" },
        { nullptr, "PATCH  -  UNSAVED PATCH" },
        { "01 - Silver Slap", "PATCH  -  01 - SILVER SLAP" },
    };

    makeCurrent ("03 - Wire Cathedral");
    patchBar().refreshPresetDisplay();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.labelAfter);
        const auto labelBefore = label();

        LoopwrightAudioProcessor session;
        if (row.restoredName != nullptr)
            session.setPanelProperty (StateKeys::presetName, row.restoredName);
        juce::MemoryBlock blob;
        session.getStateInformation (blob);

        std::thread host ([&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
        host.join();
        EXPECT_EQ (label(), labelBefore) << "the label changed on the host's thread";

        patchBar().followPresetNameInState();
        EXPECT_EQ (label(), row.labelAfter);
    }

    // From the restored patch the arrows go on from that patch.
    next();
    EXPECT_EQ (currentName(), "02 - Ghost Capstan");
}
