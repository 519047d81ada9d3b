#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stamplet {

// Whether the Qt platform the program is about to start can reach its display. Qt aborts the
// process when none of the platforms asked for can start; this check runs before Qt, so that
// the user gets one plain line and exit status 1 instead.
class QtPlatformCheck {
public:
    struct Request {
        // QT_QPA_PLATFORM as Qt reads it: "name[:options]" entries separated by ';', tried in
        // order until one starts.
        std::string platforms;
        // The user set QT_QPA_PLATFORM (rather than the program choosing X11 for them).
        bool chosenByUser = false;
        std::string x11Display;     // DISPLAY
        std::string waylandDisplay; // WAYLAND_DISPLAY; empty means wayland-0
    };
    struct Probes {
        std::function<bool()> x11DisplayReachable;
        std::function<bool()> waylandDisplayReachable;
    };

    // Nothing when one of the platforms can start, or is one this check knows no display for
    // (offscreen, vnc, ...: Qt judges those itself); otherwise the line that says why not,
    // without a trailing newline.
    static std::optional<std::string> problem(const Request& request, const Probes& probes);

    // Connects to the Wayland display that libwayland would pick (WAYLAND_SOCKET, or
    // WAYLAND_DISPLAY as an absolute path or a name in XDG_RUNTIME_DIR, default wayland-0).
    static bool waylandDisplayReachable();
};

} // namespace stamplet
