/*
 * Brings up the tray program and runs its event loop; the result is the process's exit status. A
 * desktop backend is chosen first, then Qt is set up, and the instance lock decides whether this
 * process goes on at all. Only then are the desktop, the commands and the delegate built, and a
 * zero timer starts the delegate once exec() is running.
 */
#include "app/TrayProgram.h"

#include "app/AppDelegate.h"
#include "app/DesktopFactory.h"
#include "platform/qt/QtApplicationCommands.h"
#include "platform/qt/SingleInstanceLock.h"
#include "platform/qt/UnixSignalBridge.h"
#include "ui/AboutBox.h"
#include "ui/AlreadyRunningAlert.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

namespace stamplet {

int TrayProgram::run(int argc, char** argv) {
    // Has to come before QApplication is constructed: choose() may set QT_QPA_PLATFORM, which Qt
    // reads at that point.
    const DesktopFactory factory = DesktopFactory::choose();
    if (!factory.fits()) {
        std::fprintf(stderr, "%s\n", factory.failure().c_str());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("stamplet"));
    QApplication::setApplicationVersion(QStringLiteral(STAMPLET_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("stamplet"));
    // Closing the about box must not end a program that lives in the tray.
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

    const std::unique_ptr<Desktop> desktop = factory.make();
    AboutBox aboutBox;
    QtApplicationCommands commands([&aboutBox] { aboutBox.show(); });
    // Declared last, so it is destroyed first, while the desktop and commands it was given still
    // exist.
    AppDelegate delegate(*desktop, commands);
    // "Will quit" is aboutToQuit, also reached on SIGTERM, SIGINT and SIGHUP.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::stopWatching);
    // The first turn of the event loop.
    QTimer::singleShot(0, &delegate, &AppDelegate::startWhenTheLoopRuns);
    return app.exec();
}

} // namespace stamplet
