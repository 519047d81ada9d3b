#include "platform/x11/X11DisplayLoss.h"

#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace stamplet {

namespace {

int onBrokenConnection(Display*) {
    X11DisplayLoss::reportAndQuit();
}

} // namespace

void X11DisplayLoss::watchXlibConnections() {
    XSetIOErrorHandler(onBrokenConnection);
}

void X11DisplayLoss::reportAndQuit() {
    static std::atomic_flag reported;
    // Another thread noticed first and is saying so; it ends the process.
    if (reported.test_and_set()) {
        for (;;)
            pause();
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(
        stderr,
        "stamplet: the connection to the X display %s broke (the X server ended); quitting.\n",
        display ? display : "");
    // Without its display nothing is left to close in order, and exit() would run the
    // destructors of objects that other threads, still noticing the loss, may be using.
    _exit(1);
}

} // namespace stamplet
