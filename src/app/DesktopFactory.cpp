#include "app/DesktopFactory.h"

#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11DisplayProbe.h"

#include <QByteArray>
#include <QtGlobal>

namespace stamplet {

DesktopFactory DesktopFactory::choose() {
    // A platform plugin chosen by the caller other than xcb (the tests run offscreen) gets the
    // X11 desktop, which stays inert where it finds no X server and says so once.
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (!requested.isEmpty() && requested != "xcb")
        return {Backend::X11, {}};

    // An X server, in an X11 session or through Xwayland in a Wayland one: Qt on xcb, so that
    // the XEmbed tray, the pointer and the PRIMARY selection are the X server's. A Wayland
    // backend (WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland, data-control offered) goes before
    // this branch.
    if (X11DisplayProbe::canConnect()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {Backend::X11, {}};
    }

    const QByteArray display = qgetenv("DISPLAY");
    return {Backend::None, "stamplet: cannot open the X11 display" +
                               (display.isEmpty() ? std::string() : " " + display.toStdString()) +
                               "; Stamplet needs an X11 session (DISPLAY)."};
}

std::unique_ptr<Desktop> DesktopFactory::make() const {
    switch (backend_) {
    case Backend::X11:
        return std::make_unique<X11Desktop>();
    case Backend::None:
        break;
    }
    return nullptr;
}

} // namespace stamplet
