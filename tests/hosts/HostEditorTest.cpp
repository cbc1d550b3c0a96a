// The plug-in's editor opened and closed ten times in a host window, on a
// private X display. The editor runs in a child process (this program with
// --editor-cycles), which alone talks to the display, so the other host
// tests never depend on one.

#include "../support/ChildProcess.h"
#include "../app/XvfbServer.h"
#include "../support/TemporaryFolder.h"
#include "EditorCycles.h"
#include "HostTestNames.h"

#include <X11/Xlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

namespace
{
std::string readLog (const std::string& path)
{
    std::ifstream file (path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A bare Xvfb runs no window manager, so the atoms a desktop's window
// manager would have interned (WM_PROTOCOLS and friends) do not exist yet,
// and JUCE's window code sends requests naming atom 0 without them, which
// ends the program with BadAtom. Interning them first gives the editor the
// display a user's desktop would.
bool internWindowManagerAtoms (const std::string& displayName)
{
    auto* display = XOpenDisplay (displayName.c_str());

    if (display == nullptr)
        return false;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_ALLOWED_ACTIONS",
                              "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_MOTIF_WM_HINTS" })
        XInternAtom (display, name, False);

    XSync (display, False);
    XCloseDisplay (display);
    return true;
}

class HostEditorTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostEditorTest, EditorOpensAndClosesTenTimesWhilePlaying)
{
    TemporaryFolder logs ("ombrevane-hosts-editor");
    XvfbServer display (logs.path());
    ASSERT_TRUE (internWindowManagerAtoms (display.displayName()));

    ChildProcess::Options options;
    options.arguments = { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString(),
                          EditorCycles::option, toString (GetParam()).toStdString() };
    options.environment = environmentWithout ({ "DISPLAY" });
    options.environment.push_back ("DISPLAY=" + display.displayName());
    options.logFile = (logs.path() / "editor.log").string();

    ChildProcess child (options);
    const auto status = child.waitForExit (std::chrono::seconds (120));
    const auto log = readLog (options.logFile);

    ASSERT_TRUE (status.has_value()) << "the editor cycles did not finish within 120 s\n" << log;
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0) << "wait status " << *status << "\n" << log;
}

OMBREVANE_FOR_EACH_FORMAT (HostEditorTest);
