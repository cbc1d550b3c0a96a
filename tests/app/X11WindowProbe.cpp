/*
 * Wraps one Xlib connection, opened in the constructor and closed in the destructor, that every
 * query uses: it lists the root window's children to find a viewable one by title, grabs a
 * window's pixels to look for a uniformly coloured row, and sends a close request as a client
 * message. The error handler is set for the whole process, so a window that vanishes mid-query
 * only yields an empty or false result.
 */
#include "X11WindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace
{
std::string windowTitle (Display* display, ::Window window)
{
    XTextProperty property {};
    if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
        return {};

    // The title is copied by its item count because the property value need not end in a nul, and
    // the copy lets the Xlib buffer be freed at once.
    std::string title (reinterpret_cast<const char*> (property.value), property.nitems);
    XFree (property.value);
    return title;
}

// Xlib's default handler ends the process on any protocol error, for example
// when a window disappears between two requests; here such a request simply
// finds nothing.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

X11WindowProbe::X11WindowProbe (const std::string& displayName)
    : display (XOpenDisplay (displayName.c_str()))
{
    if (display == nullptr)
        throw std::runtime_error ("cannot open X display " + displayName);

    XSetErrorHandler (ignoreXErrors);

    // A window manager creates these atoms before any application starts;
    // JUCE only looks them up, and without them it ignores WM_DELETE_WINDOW.
    // Xvfb runs with -noreset, so they outlive this connection.
    XInternAtom (display, "WM_PROTOCOLS", False);
    XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSync (display, False);
}

X11WindowProbe::~X11WindowProbe()
{
    XCloseDisplay (display);
}

std::optional<X11WindowProbe::Window> X11WindowProbe::findShownWindow (const std::string& title)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    // XSync first, so requests sent earlier on this connection are processed before the tree is
    // read.
    XSync (display, False);

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return std::nullopt;

    std::optional<Window> found;

    // Only direct children of the root are checked, and the loop stops at the first match in the
    // order XQueryTree returns them, which is bottom to top in stacking order.
    for (unsigned int i = 0; i < count && ! found.has_value(); ++i)
    {
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        if (windowTitle (display, children[i]) == title)
            found = Window { children[i], attributes.x, attributes.y, attributes.width, attributes.height };
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

bool X11WindowProbe::hasRowOfColour (const Window& window, unsigned long rgb)
{
    XImage* image = XGetImage (display, (::Window) window.id, 0, 0, (unsigned) window.width, (unsigned) window.height,
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;

    bool found = false;

    for (int y = 0; y < image->height && ! found; ++y)
    {
        int matching = 0;
        for (int x = 0; x < image->width; ++x)
            if ((XGetPixel (image, x, y) & 0xffffff) == rgb)
                ++matching;

        // A row counts when matching·10 ≥ width·9: a 400-pixel-wide window needs 360 matching
        // pixels. The 0xffffff mask drops any bits above the 24 colour bits.
        found = matching * 10 >= image->width * 9;
    }

    XDestroyImage (image);
    return found;
}

void X11WindowProbe::requestClose (const Window& window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) window.id;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    // Sent straight to the window with no event mask, so only the window's owner receives it;
    // XFlush pushes it out without waiting for a reply.
    XSendEvent (display, (::Window) window.id, False, NoEventMask, &event);
    XFlush (display);
}
