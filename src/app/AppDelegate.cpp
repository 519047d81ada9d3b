#include "app/AppDelegate.h"

#include "app/QtPlatformCheck.h"
#include "platform/dbus/AdaptiveStatusItem.h"
#include "platform/dbus/SessionBusAutolaunch.h"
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
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

namespace stamplet {

namespace {

// The selection tooltip and the XEmbed tray need X11; under Wayland, XWayland provides it.
// Says in one line why Qt cannot start, or nothing when it can.
std::optional<std::string> prepareQtPlatform() {
    const bool chosenByUser = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!chosenByUser)
        qputenv("QT_QPA_PLATFORM", "xcb");
    const QtPlatformCheck::Request request{qgetenv("QT_QPA_PLATFORM").toStdString(), chosenByUser,
                                           qgetenv("DISPLAY").toStdString(),
                                           qgetenv("WAYLAND_DISPLAY").toStdString()};
    return QtPlatformCheck::problem(
        request, {&X11DisplayProbe::canConnect, &QtPlatformCheck::waylandDisplayReachable});
}

// Writes one line to standard error and the system log.
void report(const QString& line) {
    std::fprintf(stderr, "stamplet: %s\n", qPrintable(line));
    SyslogSystemLog().writeLine("Stamplet: " + line.toStdString());
}

// Shows the alert of a second copy until the user dismisses it or a termination request
// (SIGTERM, SIGINT, SIGHUP, as at logout) closes it.
void showAlreadyRunning(UnixSignalBridge& signalBridge) {
    std::fprintf(stderr, "stamplet: Stamplet is already running in the tray or panel; this "
                         "copy quits.\n");
    const auto alert = AlreadyRunningAlert::build();
    QObject::connect(&signalBridge, &UnixSignalBridge::terminationRequested, alert.get(),
                     &QDialog::reject);
    alert->exec();
}

} // namespace

AppDelegate::AppDelegate()
    : scheduler_(this), clipboard_(QGuiApplication::clipboard()),
      applicationCommands_([this] { aboutBox_.show(); }),
      watcher(std::make_shared<ClipboardWatcher>(clipboard_, scheduler_)),
      hover(HoverTooltipController::Services{mouseMonitor_, primarySelection_, pointer_, scheduler_,
                                             [] { return Preferences::tooltipEnabled(); }},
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
    if (trust_.isTrusted())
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
    if (const auto problem = prepareQtPlatform()) {
        std::fprintf(stderr, "stamplet: %s.\n", problem->c_str());
        return 1;
    }
    SessionBusAutolaunch::preventWhenNoBus();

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
    switch (instanceLock.tryLock()) {
    case SingleInstanceLock::Outcome::Acquired:
        break;
    case SingleInstanceLock::Outcome::HeldByAnotherCopy:
        showAlreadyRunning(signalBridge);
        return 0;
    case SingleInstanceLock::Outcome::Unusable:
        // Running twice only shows a second icon; refusing to run would leave the user with no
        // tray item at all, at every login, over a folder they may not know of.
        report(instanceLock.problem() +
               QStringLiteral("; running without the check for another copy"));
        break;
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
