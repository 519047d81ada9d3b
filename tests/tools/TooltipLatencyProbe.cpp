// Watches an X display and prints, for each window named argv[1] that is mapped, the
// milliseconds since the last left-button release, as seen by an ordinary client. Ends after
// argv[2] samples. The releases are watched on the display named by argv[3] when given (the
// display a nested compositor takes its input from), else on the same display. With argv[3] "-"
// no release is watched (the caller knows when it released the button) and each line is the
// CLOCK_MONOTONIC time of the map in milliseconds. Run by scripts/measure/tooltip-latency.sh,
// gnome-tooltip-latency.sh and sway-tooltip-latency.sh.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool hasName(Display* display, Window window, const char* wanted) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::strcmp(name, wanted) == 0;
    XFree(name);
    return same;
}

// Asks for raw left-button releases on the display's root; returns the XInput opcode, or -1.
int selectRawReleases(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success)
        return -1;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return opcode;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW-NAME SAMPLES [BUTTON-DISPLAY or -]\n", argv[0]);
        return 2;
    }
    const char* wanted = argv[1];
    const int samples = std::atoi(argv[2]);
    const bool absolute = argc == 4 && std::strcmp(argv[3], "-") == 0;
    Display* windows = XOpenDisplay(nullptr);
    Display* buttons = argc == 4 && !absolute ? XOpenDisplay(argv[3]) : windows;
    if (!windows || !buttons)
        return 1;
    const int opcode = absolute ? 0 : selectRawReleases(buttons);
    if (opcode < 0)
        return 1;
    XSelectInput(windows, DefaultRootWindow(windows), SubstructureNotifyMask);
    XSync(windows, False);
    std::printf("ready\n");
    std::fflush(stdout);

    double releasedAt = -1.0;
    int seen = 0;
    const auto reportIfWanted = [&](const XEvent& ev) {
        if (ev.type == MapNotify && (absolute || releasedAt >= 0.0) &&
            hasName(windows, ev.xmap.window, wanted)) {
            std::printf("%.2f\n", absolute ? nowMs() : nowMs() - releasedAt);
            std::fflush(stdout);
            releasedAt = -1.0;
            ++seen;
        }
    };
    while (seen < samples) {
        while (XPending(buttons) > 0) {
            XEvent ev;
            XNextEvent(buttons, &ev);
            if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == opcode &&
                XGetEventData(buttons, &ev.xcookie)) {
                const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
                if (ev.xcookie.evtype == XI_RawButtonRelease && raw->detail == 1)
                    releasedAt = nowMs();
                XFreeEventData(buttons, &ev.xcookie);
            } else if (buttons == windows) {
                reportIfWanted(ev);
            }
        }
        while (buttons != windows && XPending(windows) > 0) {
            XEvent ev;
            XNextEvent(windows, &ev);
            reportIfWanted(ev);
        }
        if (seen >= samples)
            break;
        pollfd fds[2] = {{ConnectionNumber(buttons), POLLIN, 0},
                         {ConnectionNumber(windows), POLLIN, 0}};
        poll(fds, buttons == windows ? 1 : 2, -1);
    }
    if (buttons != windows)
        XCloseDisplay(buttons);
    XCloseDisplay(windows);
    return 0;
}
