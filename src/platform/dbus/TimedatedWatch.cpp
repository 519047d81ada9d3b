/*
 * Turns the D-Bus announcement of changed properties into timeZoneChanged. The constructor
 * subscribes once, and the slot narrows what arrives down to the time zone.
 */
#include "platform/dbus/TimedatedWatch.h"

namespace stamplet {

namespace {

constexpr const char* timezoneProperty = "Timezone";

} // namespace

TimedatedWatch::TimedatedWatch(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected())
        return;
    // Qt looks the slot up by this text at run time, so it must match the slot's signature; when
    // connect fails, isListening() stays false.
    listening_ = bus.connect(QString::fromLatin1(service), QString::fromLatin1(path),
                             QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), this,
                             SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void TimedatedWatch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                       const QStringList& invalidated) {
    if (interface != QLatin1String(service))
        return;
    const auto zone = changed.constFind(QLatin1String(timezoneProperty));
    if (zone != changed.cend()) {
        Q_EMIT timeZoneChanged(zone->toString());
        return;
    }
    // A property listed here changed without its new value being sent, hence the empty name.
    if (invalidated.contains(QLatin1String(timezoneProperty)))
        Q_EMIT timeZoneChanged(QString());
}

} // namespace stamplet
