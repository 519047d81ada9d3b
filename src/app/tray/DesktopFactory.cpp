#include "app/tray/DesktopFactory.h"

#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11DisplayProbe.h"

#ifdef STAMPLET_HAVE_WAYLAND
#include "platform/wayland/WaylandDesktop.h"
#include "platform/wayland/WaylandDisplayProbe.h"
#endif

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

namespace stamplet {

namespace {

// The session checks, from what the session manager puts in the environment.

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool isGnomeSession() {
    return qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME");
}

bool isGnomeWaylandSession() {
    return isWaylandSession() && isGnomeSession();
}

// An X server in a Wayland session is Xwayland, which sees no click in a native window; in GNOME
// Shell our extension reports them instead.
X11Desktop::Session x11Session() {
    return {isWaylandSession(), isGnomeWaylandSession(), isGnomeSession()};
}

} // namespace

DesktopFactory DesktopFactory::choose() {
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");

#ifdef STAMPLET_HAVE_WAYLAND
    // A Wayland session whose compositor offers data-control: the clipboard and the primary
    // selection go through it, whichever app has focus. Qt stays on xcb where Xwayland runs (the
    // tray, the pill and XInput 2 as in an X11 session), else runs on its wayland plugin. Without
    // data-control an X server is preferred (GNOME: Xwayland passes the clipboard on); without
    // either, the Wayland desktop runs and says what will not work.
    const bool qtMayUseWayland = requested.isEmpty() || requested.startsWith("wayland");
    if ((qtMayUseWayland || requested == "xcb") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const WaylandDisplayProbe::Result wayland = WaylandDisplayProbe::probe();
        const bool x11 = X11DisplayProbe::canConnect();
        if (wayland.connected && (wayland.dataControl || (!x11 && qtMayUseWayland))) {
            if (requested.isEmpty())
                qputenv("QT_QPA_PLATFORM", x11 ? "xcb" : "wayland");
            return {Backend::Wayland, {}};
        }
    }
#endif

    // A platform plugin chosen by the caller other than xcb (the tests run offscreen) gets the
    // X11 desktop, which stays inert where it finds no X server and says so once.
    if (!requested.isEmpty() && requested != "xcb")
        return {Backend::X11, {}};

    // An X server, in an X11 session or through Xwayland in a Wayland one: Qt on xcb, so that
    // the XEmbed tray, the pointer and the PRIMARY selection are the X server's.
    if (X11DisplayProbe::canConnect()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {Backend::X11, {}};
    }

    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on a chain of operator+.
    const QByteArray display = qgetenv("DISPLAY");
    std::string failure = "stamplet: cannot open the X11 display";
    if (!display.isEmpty())
        failure.append(" ").append(display.constData());
#ifdef STAMPLET_HAVE_WAYLAND
    // Reached in a Wayland session too, when its compositor could not be used: the line names
    // both kinds of session, so that a Wayland user is not told to start X11.
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (wayland.isEmpty())
        failure.append(" and no Wayland display is set");
    else
        failure.append(" nor use the Wayland display ").append(wayland.constData());
    failure.append("; Stamplet needs an X11 or a Wayland session (DISPLAY or WAYLAND_DISPLAY).");
#else
    failure.append("; Stamplet needs an X11 session (DISPLAY).");
#endif
    return {Backend::None, std::move(failure)};
}

std::unique_ptr<Desktop> DesktopFactory::make() const {
    switch (backend_) {
    case Backend::X11:
        return std::make_unique<X11Desktop>(x11Session());
    case Backend::Wayland:
#ifdef STAMPLET_HAVE_WAYLAND
        return std::make_unique<WaylandDesktop>(isGnomeSession());
#else
        break;
#endif
    case Backend::None:
        break;
    }
    return nullptr;
}

} // namespace stamplet
