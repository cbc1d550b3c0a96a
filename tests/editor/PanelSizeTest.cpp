// The panel size: the settings file it is remembered in, the "Panel size"
// menu, the panel opening at the remembered size, and presses at 150 % and
// 200 % landing on what lies under them on the scaled panel.

#include "tests/editor/EditorTestFixture.h"
#include "tools/snapshot/EditorMouse.h"

#include "editor/PanelSize.h"
#include "tests/support/SmallFileSystem.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>

namespace
{
class PanelSizeTest : public EditorTest
{
protected:
    juce::File settingsFile() const { return home.path().getChildFile (".config/Ombrevane/panel.conf"); }

    void writeSettings (const juce::String& text)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    // A point of the panel's design, in the editor's pixels at its size.
    juce::Point<float> onScreen (juce::Point<float> panelPoint) const
    {
        return panelPoint * ((float) editor->getPanelSize() / 100.0f);
    }

    // The component under an editor pixel, and the pixel in its own
    // coordinates, as JUCE finds them for a mouse event there.
    juce::Component* under (juce::Point<float> editorPoint) const
    {
        return editor->getComponentAt (editorPoint.roundToInt());
    }
};

struct SettingsCase
{
    const char* what;
    juce::String text;
    int size;
};
} // namespace

TEST_F (PanelSizeTest, TheSettingsFileIsReadSafely)
{
    EXPECT_EQ (PanelSize::load(), 100) << "no file";

    const SettingsCase cases[] = {
        { "each offered size", "size=75\n", 75 },
        { "", "size=125\n", 125 },
        { "", "size=150\n", 150 },
        { "", "size=200\n", 200 },
        { "spaces and other lines", "# the panel\n  size = 150  \nother=1\n", 150 },
        { "a size not offered", "size=130\n", 100 },
        { "not a number", "size=big\n", 100 },
        { "a sign", "size=-150\n", 100 },
        { "too large for an int", "size=4294967421\n", 100 }, // would wrap round to 125
        { "hexadecimal", "size=0x96\n", 100 },
        { "no size line", "width=1140\n", 100 },
        { "binary junk", juce::String::fromUTF8 ("\xff\xfe\x01size"), 100 },
        { "too large to be ours", "size=150\n" + juce::String::repeatedString ("#", 1000), 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what + (" " + c.text.substring (0, 20)));
        writeSettings (c.text);
        EXPECT_EQ (PanelSize::load(), c.size);
    }

    ASSERT_TRUE (settingsFile().deleteFile());
    ASSERT_TRUE (settingsFile().createDirectory().wasOk());
    EXPECT_EQ (PanelSize::load(), 100) << "a folder in its place";
}

TEST_F (PanelSizeTest, SavingReplacesTheFileWholeAndRefusesSizesNotOffered)
{
    for (const auto size : PanelSize::choices)
    {
        ASSERT_EQ (PanelSize::save (size), PanelSize::SaveOutcome::saved);
        EXPECT_EQ (settingsFile().loadFileAsString(), "size=" + juce::String (size) + "\n");
        EXPECT_EQ (PanelSize::load(), size);
    }

    EXPECT_EQ (PanelSize::save (130), PanelSize::SaveOutcome::refused);
    EXPECT_EQ (PanelSize::load(), 200) << "the previous file stays";
}

TEST_F (PanelSizeTest, TheSettingsFolderFollowsXdgConfigHome)
{
    const auto config = home.path().getChildFile ("elsewhere");
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PanelSize::settingsFile(), config.getChildFile ("Ombrevane/panel.conf"));

    // Only an absolute path counts.
    setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ (PanelSize::settingsFile(), settingsFile());
    unsetenv ("XDG_CONFIG_HOME");
}

TEST_F (PanelSizeTest, TheMenuOffersEverySizeWithTheCurrentOneTicked)
{
    const auto menu = PanelSize::menu (150);
    juce::StringArray texts;
    juce::Array<int> ids, ticked;

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        const auto& i = item.getItem();
        texts.add (i.text);

        if (i.isSectionHeader)
            continue;

        ids.add (i.itemID);

        if (i.isTicked)
            ticked.add (i.itemID);
    }

    EXPECT_EQ (texts, juce::StringArray ({ "Panel size", "75 %", "100 %", "125 %", "150 %", "200 %" }));
    EXPECT_EQ (ids, juce::Array<int> ({ 75, 100, 125, 150, 200 }));
    EXPECT_EQ (ticked, juce::Array<int> ({ 150 }));
}

TEST_F (PanelSizeTest, ThePanelOpensAtTheRememberedSize)
{
    for (const auto size : PanelSize::choices)
    {
        SCOPED_TRACE (size);
        ASSERT_EQ (PanelSize::save (size), PanelSize::SaveOutcome::saved);
        openEditor();

        const auto scale = (float) size / 100.0f;
        EXPECT_EQ (editor->getPanelSize(), size);
        EXPECT_EQ (editor->getWidth(), (int) std::floor (760.0f * scale));
        EXPECT_EQ (editor->getHeight(), (int) std::floor (782.0f * scale));
        EXPECT_EQ (editor->getPanelSurface().getBounds(), juce::Rectangle<int> (760, 782)) << "the design's own pixels";
    }
}

TEST_F (PanelSizeTest, ASizeChosenOnOnePanelOpensTheNext)
{
    openEditor();
    EXPECT_EQ (editor->getPanelSize(), 100);

    LoopwrightAudioProcessor secondProcessor;
    LoopwrightAudioProcessorEditor first (secondProcessor);
    first.choosePanelSize (150);
    EXPECT_EQ (first.getWidth(), 1140);
    EXPECT_EQ (editor->getPanelSize(), 100) << "an open panel keeps its size";

    openEditor();
    EXPECT_EQ (editor->getPanelSize(), 150);
    EXPECT_EQ (editor->getWidth(), 1140);
    EXPECT_EQ (editor->getHeight(), 1173);
}

// Where the file cannot be written, the chosen size still holds for every
// panel of this session, and the patch bar's label says once that it was
// not saved; the previous file stays as it was. Once the file can be
// written again, the next choice is saved.
TEST_F (PanelSizeTest, ASizeThatCannotBeSavedHoldsForTheSessionAndIsToldOnce)
{
    const auto configFolder = std::filesystem::path (settingsFile().getParentDirectory().getFullPathName().toStdString());
    const auto xdgFile = home.path().getChildFile ("not-a-folder");
    std::unique_ptr<SmallFileSystem> disk;

    // Each makes the file unwritable; false when the test may not do so here.
    const struct
    {
        const char* what;
        std::function<bool()> spoil;
    } cases[] = {
        { "its folder read-only", [&] { return (disk = std::make_unique<SmallFileSystem> (configFolder, 64 * 1024))->mounted()
                                               && settingsFile().replaceWithText ("size=100\n") && (disk->makeReadOnly(), true); } },
        { "the disk full", [&] { return (disk = std::make_unique<SmallFileSystem> (configFolder, 64 * 1024))->mounted()
                                        && settingsFile().replaceWithText ("size=100\n") && (disk->fill(), true); } },
        { "panel.conf a folder", [&] { return settingsFile().createDirectory().wasOk() && settingsFile().getChildFile ("kept").replaceWithText ("kept"); } },
        { "XDG_CONFIG_HOME a file", [&] { return xdgFile.replaceWithText ("") && setenv ("XDG_CONFIG_HOME", xdgFile.getFullPathName().toRawUTF8(), 1) == 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::filesystem::remove_all (configFolder);
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());

        if (! c.spoil())
        {
            // Only mounting needs a right (root's) that a test may lack.
            ASSERT_TRUE (disk != nullptr && ! disk->mounted());
            std::cout << "[ SKIPPED  ] " << c.what << ": " << disk->whyNot() << "\n";
            disk.reset();
            continue;
        }

        const auto before = settingsFile().existsAsFile() ? settingsFile().loadFileAsString() : juce::String();
        openEditor();
        const auto label = [this] { return editor->getPatchBar().presetLabel.getText(); };
        const auto patchName = label();

        editor->choosePanelSize (150);
        EXPECT_EQ (editor->getPanelSize(), 150);
        EXPECT_EQ (label(), "PANEL SIZE  -  NOT SAVED");

        // Told once: the next choice that cannot be saved says nothing.
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                      juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                      0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), juce::Time::getCurrentTime(),
                                      { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
        editor->getPatchBar().pressListener().mouseDown (press);
        EXPECT_EQ (label(), patchName) << "a press lets the message go";
        editor->choosePanelSize (200);
        EXPECT_EQ (label(), patchName);

        openEditor();
        EXPECT_EQ (editor->getPanelSize(), 200) << "the session keeps the choice";

        if (before.isNotEmpty())
            EXPECT_EQ (settingsFile().loadFileAsString(), before);

        disk.reset();
        unsetenv ("XDG_CONFIG_HOME");
        std::filesystem::remove_all (configFolder);

        editor->choosePanelSize (125);
        EXPECT_EQ (label(), patchName);
        EXPECT_EQ (settingsFile().loadFileAsString(), "size=125\n");
        EXPECT_EQ (PanelSize::load(), 125);
    }
}

// A reel dragged and a lamp clicked with the mouse at the scaled panel's own
// pixels: the press finds the part under it and lands where the panel
// shows it.
TEST_F (PanelSizeTest, PressesLandOnTheScaledPanel)
{
    for (const auto size : { 150, 200 })
    {
        SCOPED_TRACE (size);
        ASSERT_EQ (PanelSize::save (size), PanelSize::SaveOutcome::saved);
        setParameter ("hold", 0.0f);
        processor.setPanelProperty ("leftReelOffset", 0.0);
        openEditor();
        editor->setVisible (true);
        auto& deck = editor->getDeck();

        const auto reel = onScreen (deck.leftReelCentre());
        ASSERT_EQ (under (reel), &deck);
        EditorMouse reelMouse (deck);
        reelMouse.press (deck.getLocalPoint (editor.get(), reel));
        reelMouse.dragTo (deck.getLocalPoint (editor.get(), reel - onScreen ({ 40.0f, 0.0f })));
        reelMouse.release();
        EXPECT_FLOAT_EQ (deck.getOffsets().leftReelOffset, -40.0f);

        auto& lamp = editor->getTapeSection().getHoldLoop().button;
        const auto lampCentre = onScreen ({ 646.0f, 517.0f });
        ASSERT_EQ (under (lampCentre), &lamp);
        EditorMouse lampMouse (lamp);
        lampMouse.press (lamp.getLocalPoint (editor.get(), lampCentre));
        lampMouse.release();
        EXPECT_EQ (rawValue ("hold"), 1.0f);

        // The bare panel beside them is the surface's, where a right-click
        // offers the panel size.
        EXPECT_EQ (under (onScreen ({ 20.0f, 400.0f })), &editor->getPanelSurface());
    }
}
