#pragma once

#include "core/ports/LoginItem.h"
#include "core/ports/Scheduler.h"
#include "core/ports/StatusItem.h"
#include "core/ports/SystemLog.h"
#include "platform/posix/SyslogSystemLog.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/XdgAutostartLoginItem.h"

#include <QObject>
#include <functional>
#include <memory>

namespace stamplet {

// What every desktop session has, whatever its display server: timers on Qt's loop, launch at
// login as an XDG autostart entry, the system log, and the tray item that fits the panel. Each
// desktop composes one, and adds what its display server serves.
class SessionServices {
public:
    using TrayIconFactory = std::function<std::unique_ptr<StatusItem>()>;

    // The tray item is a StatusNotifierItem where a panel watches for one; otherwise, and while
    // none does, the icon that makeTrayIcon makes (the desktop knows which tray serves it).
    explicit SessionServices(TrayIconFactory makeTrayIcon);
    ~SessionServices();

    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    Scheduler& scheduler() { return scheduler_; }
    LoginItem& loginItem() { return loginItem_; }
    SystemLog& systemLog() { return log_; }

    // The tray item, which follows the panel while the program runs; made once, when the event
    // loop runs.
    std::unique_ptr<StatusItem> makeStatusItem();

private:
    QObject timerContext_;
    QtScheduler scheduler_{&timerContext_};
    XdgAutostartLoginItem loginItem_;
    SyslogSystemLog log_;
    TrayIconFactory makeTrayIcon_;
};

} // namespace stamplet
