/*
 * Builds the notice about an unseen tray item and sends it as one D-Bus call. The Session fixed at
 * construction chooses the body: general advice about a system tray, or, under GNOME, the command
 * that enables the extension. The summary is the same for every session.
 */
#include "platform/dbus/FreedesktopNotifier.h"

#include "platform/dbus/GnomeShellPointerWatch.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace stamplet {

FreedesktopNotifier::FreedesktopNotifier(Session session, QDBusConnection bus, QObject* parent)
    : QObject(parent), session_(session), bus_(std::move(bus)) {}

QString FreedesktopNotifier::unseenSummary() const {
    return tr("Stamplet is running, but no panel shows it");
}

QString FreedesktopNotifier::unseenBody() const {
    if (!session_.gnome)
        return tr("Stamplet shows its item in a panel's system tray. It appears as soon as a "
                  "panel with a system tray runs.");
    QString body = tr("Stamplet shows its item in GNOME's top bar through its GNOME Shell "
                      "extension. Turn it on with this command:\n%1")
                       .arg(QStringLiteral("gnome-extensions enable %1")
                                .arg(QLatin1String(GnomeShellPointerWatch::extensionUuid)));
    // Only reached under GNOME, so the wayland flag alone never changes the text. The sentence
    // starts a new line, which leaves the command alone on its own.
    if (session_.wayland)
        body += QLatin1Char('\n') + tr("The first time, log out and back in afterwards, so that "
                                       "GNOME Shell loads the extension.");
    return body;
}

void FreedesktopNotifier::notifyTrayItemUnseen() {
    // Notify reads its arguments by position and D-Bus type, so 0u must stay unsigned and -1
    // signed. A replaces_id of 0 asks for a new notification.
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    notify << QStringLiteral("Stamplet") << 0u << QStringLiteral("stamplet") << unseenSummary()
           << unseenBody() << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("stamplet")}} << -1;
    bus_.send(notify);
}

} // namespace stamplet
