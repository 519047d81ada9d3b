/*
 * Walks the requested platform list in order, asks a probe about each X11 or Wayland entry, and
 * collects a reason for each one that fails, until an entry succeeds or is of another kind. Only a
 * list that fails to its end yields a line. The probes arrive as functions, so the walk itself
 * opens no display; the Wayland probe here works out the socket path from the environment and
 * tries a plain connection.
 */
#include "app/tray/QtPlatformCheck.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace stamplet {

namespace {

// Empty entries are dropped and options cut off: "xcb:a;;offscreen" gives "xcb" and "offscreen".
std::vector<std::string> platformNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const auto end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty())
            names.emplace_back(name);
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return names;
}

// A prefix test, so variants such as wayland-egl count too.
bool isWayland(const std::string& name) {
    return name.rfind("wayland", 0) == 0;
}

std::string x11Reason(const QtPlatformCheck::Request& request) {
    if (request.x11Display.empty())
        return "no X11 display (DISPLAY is not set)";
    return "cannot open the X11 display " + request.x11Display;
}

std::string waylandReason(const QtPlatformCheck::Request& request) {
    return "cannot connect to the Wayland display " +
           (request.waylandDisplay.empty() ? std::string("wayland-0") : request.waylandDisplay);
}

std::string_view environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool connectsTo(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes; a longer
    // one would overrun sun_path.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

} // namespace

std::optional<std::string> QtPlatformCheck::problem(const Request& request, const Probes& probes) {
    std::string reasons;
    for (const std::string& name : platformNames(request.platforms)) {
        std::string reason;
        if (name == "xcb") {
            if (probes.x11DisplayReachable())
                return std::nullopt;
            reason = x11Reason(request);
        } else if (isWayland(name)) {
            if (probes.waylandDisplayReachable())
                return std::nullopt;
            reason = waylandReason(request);
        } else {
            // Ends the walk even after earlier failures and drops their reasons: "xcb;offscreen"
            // without an X server reports nothing.
            return std::nullopt;
        }
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (reasons.empty())
        return std::nullopt; // an empty list: Qt uses its default platform
    if (request.chosenByUser)
        return reasons + " (QT_QPA_PLATFORM=" + request.platforms + ")";
    return reasons + "; Stamplet needs an X11 or a Wayland session (DISPLAY or WAYLAND_DISPLAY)";
}

bool QtPlatformCheck::waylandDisplayReachable() {
    // libwayland takes a socket handed over by the parent first.
    if (!environmentValue("WAYLAND_SOCKET").empty())
        return true;
    std::string name(environmentValue("WAYLAND_DISPLAY"));
    if (name.empty())
        name = "wayland-0";
    // An absolute path is used as it stands and needs no XDG_RUNTIME_DIR; a name such as wayland-1
    // under /run/user/1000 becomes /run/user/1000/wayland-1.
    if (name.front() == '/')
        return connectsTo(name);
    const std::string_view runtimeDir = environmentValue("XDG_RUNTIME_DIR");
    if (runtimeDir.empty())
        return false;
    return connectsTo(std::string(runtimeDir) + "/" + name);
}

} // namespace stamplet
