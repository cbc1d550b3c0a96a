/*
 * Drives the pointer and keyboard of an X display through the XTest extension on its own
 * connection. Each fake event is followed by flushAndPause, so the application sees every step
 * separately. Pressed buttons are kept in a bit mask that the destructor uses to release any still
 * held, and both typed text and named keys go through tapKeysym.
 */
#include "XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <thread>

namespace
{
constexpr int maxButton = 8;

// Xlib's default handler ends the process on any protocol error; a failed
// fake event must not take the test runner with it.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

XTestInput::XTestInput (const std::string& displayName)
    : display (XOpenDisplay (displayName.c_str()))
{
    if (display == nullptr)
        throw std::runtime_error ("cannot open X display " + displayName);

    XSetErrorHandler (ignoreXErrors);

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        // Closed here because the destructor never runs for a constructor that throws.
        XCloseDisplay (display);
        throw std::runtime_error ("X display " + displayName + " has no XTest extension");
    }
}

XTestInput::~XTestInput()
{
    // Releasing held buttons keeps a failed test from leaving a button down on the shared server
    // for later tests.
    for (int button = 1; button <= maxButton; ++button)
        if ((heldButtons & (1u << button)) != 0)
            XTestFakeButtonEvent (display, (unsigned) button, False, CurrentTime);

    XSync (display, False);
    XCloseDisplay (display);
}

void XTestInput::moveTo (Point position)
{
    // Screen −1 means the pointer's current screen, and the coordinates are absolute on it.
    XTestFakeMotionEvent (display, -1, position.x, position.y, CurrentTime);
    flushAndPause();
}

void XTestInput::press (int button)
{
    if (button < 1 || button > maxButton)
        throw std::invalid_argument ("no pointer button " + std::to_string (button));

    XTestFakeButtonEvent (display, (unsigned) button, True, CurrentTime);
    // Bit n stands for button n, so bits 1 to 8 are used and bit 0 never is.
    heldButtons |= 1u << button;
    flushAndPause();
}

void XTestInput::release (int button)
{
    if (button < 1 || button > maxButton)
        throw std::invalid_argument ("no pointer button " + std::to_string (button));

    XTestFakeButtonEvent (display, (unsigned) button, False, CurrentTime);
    heldButtons &= ~(1u << button);
    flushAndPause();
}

void XTestInput::click (Point position, int button)
{
    moveTo (position);
    press (button);
    release (button);
}

void XTestInput::drag (Point from, Point to, int steps, int button)
{
    steps = steps < 1 ? 1 : steps;

    moveTo (from);
    press (button);

    for (int i = 1; i <= steps; ++i)
        moveTo ({ from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });

    release (button);
}

void XTestInput::typeText (const std::string& text)
{
    for (const char c : text)
    {
        const auto code = (unsigned char) c;

        // Only printable ASCII from 0x20 to 0x7e is accepted because those codes equal their
        // keysyms; Return and other control keys go through pressKey by name.
        if (code < 0x20 || code > 0x7e)
            throw std::invalid_argument ("cannot type character code " + std::to_string ((int) code));

        // Printable ASCII characters are their own keysyms.
        tapKeysym (code);
    }
}

void XTestInput::pressKey (const std::string& keyName)
{
    const KeySym keysym = XStringToKeysym (keyName.c_str());

    if (keysym == NoSymbol)
        throw std::invalid_argument ("no key named " + keyName);

    tapKeysym (keysym);
}

void XTestInput::tapKeysym (unsigned long keysym)
{
    const KeyCode keycode = XKeysymToKeycode (display, (KeySym) keysym);

    if (keycode == 0)
        throw std::invalid_argument ("the keyboard map has no key for keysym " + std::to_string (keysym));

    // The keysym sits on the key's shifted level when the plain level differs.
    const bool needsShift = XkbKeycodeToKeysym (display, keycode, 0, 0) != (KeySym) keysym
                            && XkbKeycodeToKeysym (display, keycode, 0, 1) == (KeySym) keysym;
    const KeyCode shift = XKeysymToKeycode (display, XK_Shift_L);

    if (needsShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);

    XTestFakeKeyEvent (display, keycode, True, CurrentTime);
    XTestFakeKeyEvent (display, keycode, False, CurrentTime);

    if (needsShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);

    flushAndPause();
}

// The XSync waits until the server has handled the events, then the sleep of stepPause gives the
// application time to react before the next step.
void XTestInput::flushAndPause()
{
    XSync (display, False);
    std::this_thread::sleep_for (stepPause);
}
