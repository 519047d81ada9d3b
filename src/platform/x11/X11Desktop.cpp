#include "platform/x11/X11Desktop.h"

#include "platform/dbus/AdaptiveStatusItem.h"
#include "platform/x11/TrayIconStatusItem.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <cstdio>
#include <utility>

namespace stamplet {

namespace {

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool isGnomeWaylandSession() {
    return isWaylandSession() && qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME");
}

} // namespace

X11Desktop::X11Desktop()
    : clipboard_(selections_, QGuiApplication::clipboard()),
      gnomeWatch_(isGnomeWaylandSession() ? std::make_unique<GnomeShellPointerWatch>() : nullptr) {}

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

MouseMonitor& X11Desktop::mouseMonitor() {
    return gnomeWatch_ ? static_cast<MouseMonitor&>(*gnomeWatch_) : mouseMonitor_;
}

PointerLocator& X11Desktop::pointerLocator() {
    return gnomeWatch_ ? static_cast<PointerLocator&>(*gnomeWatch_) : pointer_;
}

SelectionTooltipSupport X11Desktop::selectionTooltipSupport() const {
    // The selection comes through Qt, so Qt has to be on X11.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {false, "Stamplet: the selection tooltip needs an X11 session with XInput 2.1; "
                       "it stays off."};
    // The buttons arrive while the extension is enabled; until then the watch says once how to
    // enable it, and no release means no pill.
    if (gnomeWatch_)
        return {true, {}, TooltipSessionRules::waylandWithButtons()};
    // Over Xwayland only clicks in X11 windows are seen; the pill must not wait for them.
    if (mouseMonitor_.hasRawButtonEvents())
        return {true,
                {},
                isWaylandSession() ? TooltipSessionRules::waylandThroughXwayland()
                                   : TooltipSessionRules::x11()};
    return {false, "Stamplet: the selection tooltip needs an X11 session with XInput 2.1; "
                   "it stays off."};
}

std::string X11Desktop::selectionTooltipSetupHint() const {
    if (gnomeWatch_ && gnomeWatch_->extensionMissing())
        return GnomeShellPointerWatch::enableHint().toStdString();
    return {};
}

void X11Desktop::setSelectionTooltipSetupHandler(std::function<void()> handler) {
    if (gnomeWatch_)
        gnomeWatch_->setStateHandler(std::move(handler));
}

} // namespace stamplet
