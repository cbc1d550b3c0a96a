#include "tools/snapshot/OffscreenDisplay.h"

#include <cstdlib>

namespace OffscreenDisplay
{
void detachFromAnyDisplay()
{
    // Without a colon the name cannot even be parsed as a display, so Xlib
    // gives up at once without opening a connection.
    setenv ("DISPLAY", "ombrevane-offscreen", 1);
}
} // namespace OffscreenDisplay
