#include "platform/session/SessionServices.h"

#include "platform/dbus/AdaptiveStatusItem.h"

#include <QDBusConnection>
#include <QSystemTrayIcon>
#include <cstdio>
#include <utility>

namespace stamplet {

SessionServices::SessionServices(TrayIconFactory makeTrayIcon)
    : makeTrayIcon_(std::move(makeTrayIcon)) {}

SessionServices::~SessionServices() = default;

std::unique_ptr<StatusItem> SessionServices::makeStatusItem() {
    // Qt settles on its own D-Bus tray for the whole run the first time it is asked about the
    // tray while a StatusNotifierWatcher is up, and a later fall-back to XEmbed would then show
    // nothing; so ask only when the D-Bus item is not going to be used.
    if (!AdaptiveStatusItem::statusNotifierWatcherIsRunning(QDBusConnection::sessionBus()) &&
        !QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr, "stamplet: no system tray is running yet; the icon appears as "
                             "soon as one starts.\n");
    // A StatusNotifierItem with the title as a text label where a panel runs a watcher, the
    // fallback icon otherwise; the item follows the panel while the program runs.
    return std::make_unique<AdaptiveStatusItem>(makeTrayIcon_);
}

} // namespace stamplet
