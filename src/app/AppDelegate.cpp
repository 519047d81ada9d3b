#include "app/AppDelegate.h"

#include "platform/dbus/AdaptiveStatusItem.h"
#include "platform/qt/SingleInstanceLock.h"
#include "platform/qt/TrayIconStatusItem.h"
#include "platform/qt/UnixSignalBridge.h"
#include "platform/x11/X11DisplayProbe.h"
#include "ui/AlreadyRunningAlert.h"
#include "ui/HoverTooltipPanel.h"
#include "ui/Preferences.h"
#include "ui/SettingsWindowController.h"

#include <QApplication>
#include <QClipboard>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

namespace stamplet {

namespace {

// The selection tooltip and the XEmbed tray need X11; under Wayland, XWayland provides it.
bool prepareX11Platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        return true; // tests may run offscreen
    return X11DisplayProbe::canConnect();
}

bool isGnomeWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" &&
           qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME");
}

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<GnomeShellPointerWatch> makeGnomeWatch() {
    return isGnomeWaylandSession() ? std::make_unique<GnomeShellPointerWatch>() : nullptr;
}

} // namespace

AppDelegate::AppDelegate()
    : scheduler_(this), clipboard_(QGuiApplication::clipboard()),
      applicationCommands_([this] { aboutBox_.show(); }), gnomeWatch_(makeGnomeWatch()),
      watcher(std::make_shared<ClipboardWatcher>(clipboard_, scheduler_)),
      hover(HoverTooltipController::Services{
                gnomeWatch_ ? static_cast<MouseMonitor&>(*gnomeWatch_) : mouseMonitor_,
                primarySelection_,
                gnomeWatch_ ? static_cast<PointerLocator&>(*gnomeWatch_) : pointer_, scheduler_,
                                             [] { return Preferences::tooltipEnabled(); },
                gnomeWatch_          ? TooltipSessionRules::waylandWithButtons()
                : isWaylandSession() ? TooltipSessionRules::waylandThroughXwayland()
                                     : TooltipSessionRules::x11()},
            std::make_unique<HoverTooltipPanel>()) {}

AppDelegate::~AppDelegate() = default;

std::unique_ptr<StatusItem> AppDelegate::makeStatusItem() {
    // A StatusNotifierItem with the title as a text label where a panel runs a watcher, the
    // XEmbed tray icon otherwise; the item follows the panel while the program runs.
    return std::make_unique<AdaptiveStatusItem>(
        [] { return std::make_unique<TrayIconStatusItem>(); });
}

std::unique_ptr<SettingsWindow> AppDelegate::makeSettingsWindow() {
    return std::make_unique<SettingsWindowController>();
}

void AppDelegate::applicationDidFinishLaunching() {
    statusItem_ = makeStatusItem();
    controller = std::make_unique<StatusItemController>(
        watcher, StatusItemController::Services{*statusItem_, clipboard_, scheduler_, loginItem_,
                                                log_, applicationCommands_,
                                                [this] { return makeSettingsWindow(); }});
    // The receiver is in place before the first poll, and content present now is skipped.
    watcher->start();
    startHoverIfPossible();
}

void AppDelegate::startHoverIfPossible() {
    // With the shell extension, the buttons arrive only while it is enabled; the watch says
    // once how to enable it.
    if (gnomeWatch_ || trust_.isTrusted())
        hover.start();
    else
        trust_.promptUserForTrust();
}

void AppDelegate::applicationWillTerminate() {
    if (terminated_)
        return;
    terminated_ = true;
    watcher->stop();
    hover.stop();
}

int AppDelegate::main(int argc, char** argv) {
    if (!prepareX11Platform()) {
        std::fprintf(stderr,
                     "stamplet: cannot open the X11 display%s%s; Stamplet needs an "
                     "X11 session (DISPLAY).\n",
                     qEnvironmentVariableIsEmpty("DISPLAY") ? "" : " ",
                     qgetenv("DISPLAY").constData());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stamplet"));
    QApplication::setApplicationVersion(QStringLiteral(STAMPLET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("stamplet"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/stamplet/stamplet-dark.svg")));

    // Installed first, so a termination request also ends the already-running alert.
    UnixSignalBridge signalBridge;
    QObject::connect(&signalBridge, &UnixSignalBridge::terminationRequested, &app,
                     [] { QCoreApplication::quit(); });

    SingleInstanceLock instanceLock;
    if (!instanceLock.tryLock()) {
        AlreadyRunningAlert::run();
        return 0;
    }

    // Qt settles on its own D-Bus tray for the whole run the first time it is asked about the
    // tray while a StatusNotifierWatcher is up, and a later fall-back to XEmbed would then show
    // nothing; so ask only when the D-Bus item is not going to be used.
    if (!AdaptiveStatusItem::statusNotifierWatcherIsRunning(QDBusConnection::sessionBus()) &&
        !QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr, "stamplet: no system tray is running yet; the icon appears as "
                             "soon as one starts.\n");

    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    // Launching has finished at the first turn of the event loop.
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}

} // namespace stamplet
