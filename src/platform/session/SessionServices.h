#pragma once

#include "core/UnseenItemNotice.h"
#include "core/ports/LoginItem.h"
#include "core/ports/Scheduler.h"
#include "core/ports/StatusItem.h"
#include "core/ports/SystemLog.h"
#include "platform/dbus/FreedesktopNotifier.h"
#include "platform/posix/SyslogSystemLog.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/RuntimeFileMark.h"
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

    // The tray item is Stamplet's own in GNOME Shell's top bar where its extension takes it, a
    // StatusNotifierItem where a panel watches for one; otherwise, and while none does, the icon
    // that makeTrayIcon makes (the desktop knows which tray serves it). `session` says what the
    // notice can tell the user to do when nothing shows the item.
    SessionServices(TrayIconFactory makeTrayIcon, FreedesktopNotifier::Session session);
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
    FreedesktopNotifier notifier_;
    RuntimeFileMark toldThisSession_{QStringLiteral("unseen-item-notified")};
    std::unique_ptr<UnseenItemNotice> unseenNotice_;
};

} // namespace stamplet
