// Watches an X display and prints, for each window named argv[1] that is mapped, the
// milliseconds since the last left-button release, as seen by an ordinary client. Ends after
// argv[2] samples. Built and run by measure-tooltip-latency.sh.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// CLOCK_MONOTONIC ignores changes to the wall clock, so the difference of two readings is a true
// duration; 5 s and 250000000 ns give 5250.0.
double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Xlib allocates the name, so it is freed after the comparison; a window without a name never
// matches.
bool hasName(Display* display, Window window, const char* wanted) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::strcmp(name, wanted) == 0;
    XFree(name);
    return same;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW-NAME SAMPLES\n", argv[0]);
        return 2;
    }
    const char* wanted = argv[1];
    const int samples = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // The opcode found here later tells XInput events from those of other extensions. The version
    // must be agreed before other XInput 2 requests.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success)
        return 1;
    const Window root = DefaultRootWindow(display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Raw events go to root windows only, so the release is seen whichever window was clicked.
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, root, &mask, 1);
    // Reports the mapping of the root's direct children.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Makes the server handle both selections before "ready" is printed, so a click made after
    // that line is not missed.
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    double releasedAt = -1.0;
    for (int seen = 0; seen < samples;) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == opcode &&
            XGetEventData(display, &ev.xcookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
            // Button 1 is the left one; a later release overwrites an earlier one.
            if (ev.xcookie.evtype == XI_RawButtonRelease && raw->detail == 1)
                releasedAt = nowMs();
            XFreeEventData(display, &ev.xcookie);
        } else if (ev.type == MapNotify && releasedAt >= 0.0 &&
                   hasName(display, ev.xmap.window, wanted)) {
            std::printf("%.2f\n", nowMs() - releasedAt);
            std::fflush(stdout);
            // Each release yields at most one sample; further maps are ignored until the next
            // release.
            releasedAt = -1.0;
            ++seen;
        }
    }
    XCloseDisplay(display);
    return 0;
}
