// A widget that reaches past Qt to the X server: only the X11 backend may.
#include <X11/Xlib.h>

int layerProbeDisplayCount(Display* display) {
    return ScreenCount(display);
}
