/*
 * Tries the default X display once, closing the connection again when it opens.
 */
#include "platform/x11/X11DisplayProbe.h"

#include <X11/Xlib.h>

namespace stamplet {

bool X11DisplayProbe::canConnect() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace stamplet
