#include "platform/x11/X11Desktop.h"

#include "platform/dbus/AdaptiveStatusItem.h"
#include "platform/x11/TrayIconStatusItem.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <cstdio>

namespace stamplet {

X11Desktop::X11Desktop() : clipboard_(selections_, QGuiApplication::clipboard()) {}

X11Desktop::~X11Desktop() = default;

std::unique_ptr<StatusItem> X11Desktop::makeStatusItem() {
    // Qt settles on its own D-Bus tray for the whole run the first time it is asked about the
    // tray while a StatusNotifierWatcher is up, and a later fall-back to XEmbed would then show
    // nothing; so ask only when the D-Bus item is not going to be used.
    if (!AdaptiveStatusItem::statusNotifierWatcherIsRunning(QDBusConnection::sessionBus()) &&
        !QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr, "stamplet: no system tray is running yet; the icon appears as "
                             "soon as one starts.\n");
    // A StatusNotifierItem with the title as a text label where a panel runs a watcher, the
    // XEmbed tray icon otherwise; the item follows the panel while the program runs.
    return std::make_unique<AdaptiveStatusItem>(
        [] { return std::make_unique<TrayIconStatusItem>(); });
}

SelectionTooltipSupport X11Desktop::selectionTooltipSupport() const {
    // The pointer position and the selection come through Qt, so Qt has to be on X11 too.
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        mouseMonitor_.hasRawButtonEvents())
        return {true, {}};
    return {false, "Stamplet: the selection tooltip needs an X11 session with XInput 2.1; "
                   "it stays off."};
}

} // namespace stamplet
