/*
 * Finds colours for a tray icon in two independent ways, one by asking the tray manager's window
 * for its colour property and the other by grabbing a few pixels from the screen. Both answer
 * nothing when a step on the way fails.
 */
#include "platform/x11/X11TrayColours.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <string>

namespace stamplet {

namespace {

Display* x11Display() {
    // Null without an application object, and also when Qt runs on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

std::optional<QColor> X11TrayColours::requestedForeground() {
    Display* display = x11Display();
    if (!display) {
        return std::nullopt;
    }
    // The tray manager owns a selection named after its screen, so screen 0 gives
    // _NET_SYSTEM_TRAY_S0.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Window tray = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
    if (tray == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom colours = XInternAtom(display, "_NET_SYSTEM_TRAY_COLORS", False);
    if (XGetWindowProperty(display, tray, colours, 0, 12, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) != Success) {
        return std::nullopt;
    }
    std::optional<QColor> foreground;
    // Twelve values, 0 to 65535: foreground, error, warning and success, as red, green, blue.
    // Xlib hands 32-bit items as longs.
    if (type == XA_CARDINAL && format == 32 && count >= 3 && data) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        foreground = QColor::fromRgba64(static_cast<quint16>(values[0] & 0xffff),
                                        static_cast<quint16>(values[1] & 0xffff),
                                        static_cast<quint16>(values[2] & 0xffff));
    }
    if (data) {
        XFree(data);
    }
    return foreground;
}

std::optional<QColor> X11TrayColours::backgroundAround(const QRect& iconGeometry) {
    if (!iconGeometry.isValid()) {
        return std::nullopt;
    }
    QScreen* screen = QGuiApplication::screenAt(iconGeometry.center());
    if (!screen) {
        return std::nullopt;
    }
    // The grab counts from the screen's own corner: an icon at x 1930 on a screen that starts at
    // 1920 is grabbed at 10.
    const QRect onScreen = iconGeometry.translated(-screen->geometry().topLeft());
    const QImage corner = screen->grabWindow(0, onScreen.x(), onScreen.y(), 2, 2).toImage();
    if (corner.isNull()) {
        return std::nullopt;
    }
    return corner.pixelColor(0, 0);
}

} // namespace stamplet
