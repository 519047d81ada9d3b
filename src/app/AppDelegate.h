#pragma once

#include "core/ClipboardWatcher.h"
#include "core/HoverTooltipController.h"
#include "core/StatusItemController.h"
#include "core/ports/StatusItem.h"
#include "platform/qt/QtApplicationCommands.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPointerLocator.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/SyslogSystemLog.h"
#include "platform/qt/XdgAutostartLoginItem.h"
#include "platform/x11/X11AccessibilityTrust.h"
#include "platform/x11/X11PrimarySelection.h"
#include "platform/x11/XInputMouseMonitor.h"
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
    // Starts the selection tooltip if this session lets it see the mouse and the selection;
    // otherwise says once what is missing. The answer cannot change while the program runs.
    void startHoverIfPossible();

    QtScheduler scheduler_;
    QtClipboard clipboard_;
    SyslogSystemLog log_;
    XdgAutostartLoginItem loginItem_;
    AboutBox aboutBox_;
    QtApplicationCommands applicationCommands_;
    XInputMouseMonitor mouseMonitor_;
    X11AccessibilityTrust trust_{mouseMonitor_};
    X11PrimarySelection primarySelection_{mouseMonitor_};
    QtPointerLocator pointer_;

    std::shared_ptr<ClipboardWatcher> watcher;
    HoverTooltipController hover;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<StatusItemController> controller;
    bool terminated_ = false;
};

} // namespace stamplet
