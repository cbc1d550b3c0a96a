// Entry point of the host suite: JUCE's message manager lives for the whole
// run as in a host, and $HOME points at a fresh folder, so the plug-in's
// patch folder and any plug-ins installed for the user stay out of the way.
// With --editor-cycles FORMAT the program is the editor check's child
// process instead (see EditorCycles.h), on the display its parent gives it;
// with --prepare-under-cap FORMAT the child of the check that prepares the
// plug-in while memory runs out (see CappedPrepare.h).

#include "../support/TemporaryFolder.h"
#include "CappedPrepare.h"
#include "EditorCycles.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    const bool editorCycles = argc == 3 && std::strcmp (argv[1], EditorCycles::option) == 0;
    const bool cappedPrepare = argc == 3 && std::strcmp (argv[1], CappedPrepare::option) == 0;

    if (! editorCycles)
    {
        ::testing::InitGoogleTest (&argc, argv);

        // Only the editor check's child talks to a display. Without DISPLAY,
        // JUCE (the suite's and the plug-in's own copy alike) would try ":0.0",
        // which may be some other test's Xvfb that can go away mid-run; a
        // name without a colon cannot even be parsed, so no connection is
        // ever opened.
        setenv ("DISPLAY", "ombrevane-no-display", 1);
    }

    TemporaryFolder home ("ombrevane-hosts-home");
    setenv ("HOME", home.path().c_str(), 1);

    juce::ScopedJuceInitialiser_GUI juce;

    if (editorCycles)
        return EditorCycles::run (argv[2]);

    if (cappedPrepare)
        return CappedPrepare::run (argv[2]);

    return RUN_ALL_TESTS();
}
