#pragma once

#include <chrono>
#include <string>

// Drives the pointer and the keyboard of an X display through the XTest
// extension, the way a user's mouse and keyboard would: the events reach the
// application through the X server like any real input. Positions are
// screen coordinates of the display.
//
// Every call is flushed to the server and followed by a short pause, so the
// application sees each step as its own event. Buttons still held when the
// object is destroyed are released.
class XTestInput
{
public:
    struct Point
    {
        int x = 0, y = 0;
    };

    // Connects to `displayName`; throws when the display cannot be opened or
    // has no XTest extension.
    explicit XTestInput (const std::string& displayName);
    ~XTestInput();

    XTestInput (const XTestInput&) = delete;
    XTestInput& operator= (const XTestInput&) = delete;

    void moveTo (Point position);
    void press (int button = 1);
    void release (int button = 1);

    // Moves to `position`, presses and releases there.
    void click (Point position, int button = 1);

    // Presses at `from`, moves to `to` in `steps` equal steps and releases there.
    void drag (Point from, Point to, int steps = 20, int button = 1);

    // Types printable ASCII text key by key, with Shift where the keyboard
    // map needs it. Throws on a character the keyboard map cannot produce.
    void typeText (const std::string& text);

    // Presses and releases one key by its X key name: "Return", "Escape",
    // "BackSpace", "Tab", "Left", ... Throws on a name the map lacks.
    void pressKey (const std::string& keyName);

    // Time left between two events; 15 ms unless changed.
    void setStepPause (std::chrono::milliseconds pause) { stepPause = pause; }

private:
    void tapKeysym (unsigned long keysym);
    void flushAndPause();

    struct _XDisplay* display = nullptr;
    unsigned int heldButtons = 0;   // bit n set while button n is down
    std::chrono::milliseconds stepPause { 15 };
};
