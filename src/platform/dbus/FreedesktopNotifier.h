#pragma once

#include "core/ports/DesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace stamplet {

// Desktop notifications through org.freedesktop.Notifications on the session bus, which GNOME
// Shell, Plasma and the notification daemons of other desktops serve. Nothing waits for the
// answer; without a notification server the notice is lost, and the line on standard error
// remains.
class FreedesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    // What the notice can tell the user to do about a tray item that nothing shows.
    struct Session {
        // GNOME Shell, where Stamplet's own extension shows the item.
        bool gnome = false;
        // A Wayland session, where GNOME Shell loads a newly installed extension only after the
        // user logs in again.
        bool wayland = false;
    };

    explicit FreedesktopNotifier(Session session,
                                 QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);

    void notifyTrayItemUnseen() override;

    // The texts of that notification, translated.
    QString unseenSummary() const;
    QString unseenBody() const;

private:
    Session session_;
    QDBusConnection bus_;
};

} // namespace stamplet
