#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace stamplet {

// Hears systemd-timedated announce a new system time zone (`timedatectl set-timezone`, or a
// desktop's date and time settings): the PropertiesChanged signal of org.freedesktop.timedate1
// on the system bus, from the owner of that name, which only the system may be. Without a
// system bus it hears nothing, and the zone file's watch alone follows the zone.
class TimedatedWatch : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.timedate1";
    static constexpr const char* path = "/org/freedesktop/timedate1";

    explicit TimedatedWatch(QDBusConnection bus = QDBusConnection::systemBus(),
                            QObject* parent = nullptr);

    bool isListening() const { return listening_; }

Q_SIGNALS:
    // The system's zone is now `name`; an empty name when the signal only said it changed.
    void timeZoneChanged(const QString& name);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    bool listening_ = false;
};

} // namespace stamplet
