#include "app/tray/TrayProgram.h"

#include "app/tray/AppDelegate.h"
#include "app/tray/DesktopFactory.h"
#include "app/tray/QtPlatformCheck.h"
#include "app/tray/QtWarningFilter.h"
#include "core/MessageLanguages.h"
#include "platform/dbus/SessionBusAutolaunch.h"
#include "platform/posix/SyslogSystemLog.h"
#include "platform/qt/QtApplicationCommands.h"
#include "platform/qt/QtTranslator.h"
#include "platform/qt/SingleInstanceLock.h"
#include "platform/qt/UnixSignalBridge.h"
#include "platform/x11/X11DisplayLoss.h"
#include "platform/x11/X11DisplayProbe.h"
#include "ui/AboutBox.h"
#include "ui/AlreadyRunningAlert.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace stamplet {

namespace {

// Qt aborts when the platform plugin it is to start cannot reach its display (a Wayland
// platform asked for where no compositor runs, say); this says so in one line beforehand.
std::optional<std::string> qtPlatformProblem(bool chosenByUser) {
    const QtPlatformCheck::Request request{qgetenv("QT_QPA_PLATFORM").toStdString(), chosenByUser,
                                           qgetenv("DISPLAY").toStdString(),
                                           qgetenv("WAYLAND_DISPLAY").toStdString()};
    return QtPlatformCheck::problem(
        request, {&X11DisplayProbe::canConnect, &QtPlatformCheck::waylandDisplayReachable});
}

// The program's catalogues: in a folder next to the binary in the build tree, and in the data
// folder once installed, found from the binary so that the installed tree may move. Never
// relative to the working directory, which whoever starts us chooses.
QString catalogueFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty())
        return QStringLiteral(STAMPLET_TRANSLATIONS_INSTALLED_DIR);
    const QString beside = programFolder + QStringLiteral("/translations");
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(programFolder + QLatin1Char('/') +
                           QStringLiteral(STAMPLET_TRANSLATIONS_DIR));
}

// Writes one line to standard error and the system log.
void report(const QString& line) {
    std::fprintf(stderr, "stamplet: %s\n", qPrintable(line));
    SyslogSystemLog().writeLine("Stamplet: " + line.toStdString());
}

// Shows the alert of a second copy until the user dismisses it or a termination request
// (SIGTERM, SIGINT, SIGHUP, as at logout) closes it.
void showAlreadyRunning(UnixSignalBridge& signalBridge) {
    std::fprintf(stderr, "stamplet: Stamplet is already running; its clock is in the tray or "
                         "panel. This copy quits.\n");
    const auto alert = AlreadyRunningAlert::build();
    QObject::connect(&signalBridge, &UnixSignalBridge::terminationRequested, alert.get(),
                     &QDialog::reject);
    alert->exec();
}

} // namespace

int TrayProgram::run(int argc, char** argv) {
    QtWarningFilter::install();
    X11DisplayLoss::watchXlibConnections();
    const bool platformChosenByUser = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const DesktopFactory factory = DesktopFactory::choose();
    if (!factory.fits()) {
        std::fprintf(stderr, "%s\n", factory.failure().c_str());
        return 1;
    }
    if (const auto problem = qtPlatformProblem(platformChosenByUser)) {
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
    // Before any window, the alert of a second copy included.
    const QtTranslator translator(MessageLanguages::fromEnvironment(&std::getenv),
                                  catalogueFolder(),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    // Installed first, so a termination request also ends the already-running alert. Queued:
    // quit() ends only a running loop, and a request may come before the loop runs.
    UnixSignalBridge signalBridge;
    QObject::connect(&signalBridge, &UnixSignalBridge::terminationRequested, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);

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

    const std::unique_ptr<Desktop> desktop = factory.make();
    AboutBox aboutBox;
    QtApplicationCommands commands([&aboutBox] { aboutBox.show(); });
    AppDelegate delegate(*desktop, commands, translator);
    // "Will quit" is aboutToQuit, also reached on SIGTERM, SIGINT and SIGHUP.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::stopWatching);
    // The first turn of the event loop.
    QTimer::singleShot(0, &delegate, &AppDelegate::startWhenTheLoopRuns);
    return app.exec();
}

} // namespace stamplet
