#pragma once

#include <optional>
#include <string>

// Looks at the windows on an X display from outside, as a user would see
// them: finds a shown top-level window by its title, reads its place and
// pixels, and asks it to close as a window manager's close button does.
class X11WindowProbe
{
public:
    struct Window
    {
        unsigned long id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Connects to `displayName`; throws when the display cannot be opened.
    explicit X11WindowProbe (const std::string& displayName);
    ~X11WindowProbe();

    X11WindowProbe (const X11WindowProbe&) = delete;
    X11WindowProbe& operator= (const X11WindowProbe&) = delete;

    // A mapped, viewable top-level window whose title is exactly `title`.
    std::optional<Window> findShownWindow (const std::string& title);

    // True when some pixel row of the window is at least 90 % one colour
    // (0xRRGGBB), the way a full-width bar painted across it looks.
    bool hasRowOfColour (const Window& window, unsigned long rgb);

    // Sends WM_DELETE_WINDOW, what a window manager sends for its close button.
    void requestClose (const Window& window);

private:
    struct _XDisplay* display = nullptr;
};
