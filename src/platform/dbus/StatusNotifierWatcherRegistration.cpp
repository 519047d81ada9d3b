#include "platform/dbus/StatusNotifierWatcherRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <algorithm>
#include <utility>

namespace stamplet {

namespace {

constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* watcherPath = "/StatusNotifierWatcher";

// A watcher that dropped the item, or never listed it, gets it again this many times; after that
// the item stays as the watcher keeps it, rather than bothering a panel that refuses it for good.
constexpr int maxRegistrations = 5;

} // namespace

StatusNotifierWatcherRegistration::StatusNotifierWatcherRegistration(QDBusConnection bus,
                                                                     QString itemPath,
                                                                     QString unlabelledItemPath,
                                                                     QObject* parent)
    : StatusNotifierWatcherRegistration(std::move(bus), std::move(itemPath),
                                        std::move(unlabelledItemPath), Delays{}, parent) {}

StatusNotifierWatcherRegistration::StatusNotifierWatcherRegistration(QDBusConnection bus,
                                                                     QString itemPath,
                                                                     QString unlabelledItemPath,
                                                                     Delays delays, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), itemPath_(std::move(itemPath)),
      unlabelledItemPath_(std::move(unlabelledItemPath)) {
    registerAgainTimer_.setSingleShot(true);
    registerAgainTimer_.setInterval(delays.registerAgain);
    connect(&registerAgainTimer_, &QTimer::timeout, this, [this] {
        if (registrationsLeft_ > 0) {
            --registrationsLeft_;
            sendRegistration();
        }
    });
    confirmTimer_.setSingleShot(true);
    confirmTimer_.setInterval(delays.confirm);
    connect(&confirmTimer_, &QTimer::timeout, this,
            &StatusNotifierWatcherRegistration::confirmRegistration);
}

void StatusNotifierWatcherRegistration::start() {
    followTheWatcher();
    watchForBeingDropped();
    registrationsLeft_ = maxRegistrations;
    registerAgainTimer_.stop();
    sendRegistration();
}

// A new watcher (a panel that restarted, or another one taking over) knows nothing of the items
// the old one had.
void StatusNotifierWatcherRegistration::followTheWatcher() {
    if (ownerWatch_) {
        return;
    }
    ownerWatch_ = new QDBusServiceWatcher(QString::fromLatin1(watcherService), bus_,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (!newOwner.isEmpty()) {
                    start();
                }
            });
}

void StatusNotifierWatcherRegistration::watchForBeingDropped() {
    if (watchingForDrops_) {
        return;
    }
    watchingForDrops_ = bus_.connect(
        QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
        QString::fromLatin1(watcherService), QStringLiteral("StatusNotifierItemUnregistered"), this,
        SLOT(onItemUnregistered(QString)));
}

// The item is named by its object path, not by a bus name of its own: the watcher then takes our
// unique name from the call. GNOME's AppIndicator extension watches an item's own bus name and,
// when that watch first reports the name, forgets the Id and Menu it has just read; when this
// lands while the shell is still starting, the extension drops the item ("Argument two may not be
// null"). Items named by their path are not watched that way, and every watcher accepts them.
void StatusNotifierWatcherRegistration::sendRegistration() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
        QString::fromLatin1(watcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << (watcherDrawsLabelsInsteadOfIcons() ? unlabelledItemPath_ : itemPath_);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (finished->isError()) {
                    Q_EMIT failed();
                    return;
                }
                confirmTimer_.start();
            });
}

// MATE's Notification Area shows an item's text label in place of its icon: an empty label
// leaves a sliver of a button, a value hides the clock. It gets the item without a label; the
// value is then in the tooltip, and the icon shows the dot and the check mark.
bool StatusNotifierWatcherRegistration::watcherDrawsLabelsInsteadOfIcons() const {
    const QDBusConnectionInterface* busInterface = bus_.interface();
    if (!busInterface) {
        return false;
    }
    const QDBusReply<uint> pid = busInterface->servicePid(QString::fromLatin1(watcherService));
    if (!pid.isValid()) {
        return false;
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid.value()));
    return comm.open(QIODevice::ReadOnly) &&
           comm.readLine(64).startsWith("notification-ar"); // notification-area-applet
}

// Watchers name items differently (":1.42/StatusNotifierItem", ":1.42@/StatusNotifierItem"), but
// always with the bus name.
bool StatusNotifierWatcherRegistration::namesThisItem(const QString& item) const {
    const QString busName = bus_.baseService();
    return item.startsWith(busName) &&
           (item.size() == busName.size() || !item.at(busName.size()).isDigit());
}

void StatusNotifierWatcherRegistration::onItemUnregistered(const QString& item) {
    if (namesThisItem(item)) {
        registerAgainSoon();
    }
}

// A watcher may also drop an item without a word; one that does not list the item a while after
// accepting it gets it again.
void StatusNotifierWatcherRegistration::confirmRegistration() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(watcherService), QString::fromLatin1(watcherPath),
        QString::fromLatin1(propertiesInterface), QStringLiteral("Get"));
    get << QString::fromLatin1(watcherService) << QStringLiteral("RegisteredStatusNotifierItems");
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                QDBusPendingReply<QDBusVariant> reply = *finished;
                if (reply.isError()) {
                    return; // a watcher without the list; nothing to compare with
                }
                const QStringList items = reply.value().variant().toStringList();
                const bool listed =
                    std::any_of(items.cbegin(), items.cend(),
                                [this](const QString& item) { return namesThisItem(item); });
                if (!listed) {
                    registerAgainSoon();
                }
            });
}

void StatusNotifierWatcherRegistration::registerAgainSoon() {
    if (registrationsLeft_ > 0 && !registerAgainTimer_.isActive()) {
        registerAgainTimer_.start();
    }
}

} // namespace stamplet
