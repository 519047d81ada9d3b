#pragma once

#include "core/ClipboardWatcher.h"
#include "core/StatusItemController.h"
#include "platform/StatusItem.h"
#include "platform/qt/QtApplicationCommands.h"
#include "platform/qt/QtPasteboard.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/SyslogSystemLog.h"
#include "platform/qt/XdgAutostartLoginItem.h"
#include "ui/AboutBox.h"

#include <QObject>
#include <memory>

namespace stamplet {

// Creates the long-lived parts of the tray program, wires them together once the event loop
// runs, and stops them in order when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Runs the tray program: display check, single instance, event loop. Returns the exit
    // status.
    static int main(int argc, char** argv);

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

private:
    std::unique_ptr<StatusItem> makeStatusItem();
    std::unique_ptr<SettingsWindow> makeSettingsWindow();

    QtScheduler scheduler_;
    QtPasteboard pasteboard_;
    SyslogSystemLog log_;
    XdgAutostartLoginItem loginItem_;
    AboutBox aboutBox_;
    QtApplicationCommands applicationCommands_;

    std::shared_ptr<ClipboardWatcher> watcher;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<StatusItemController> controller;
    bool terminated_ = false;
};

} // namespace stamplet
