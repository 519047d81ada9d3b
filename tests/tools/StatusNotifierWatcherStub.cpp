// A small org.kde.StatusNotifierWatcher for the end-to-end tests: it keeps the list of
// registered items the way Plasma's watcher does ("<bus name>/<object path>"), drops an item
// when its bus name goes away, and prints one line per registration so tests can wait for it:
// "registered <bus name>/<object path> <process id>".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <cstdio>

namespace {

// Inheriting QDBusContext gives the slots message() and sendErrorReply(), which are meaningful
// only while a call that came in over D-Bus is being handled. Items live only in items_:
// registration appends to it, and the loss of a bus name removes from it.
class WatcherStub : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit WatcherStub(QDBusConnection bus) : bus_(bus), owners_(this) {
        owners_.setConnection(bus_);
        owners_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&owners_, &QDBusServiceWatcher::serviceUnregistered, this,
                &WatcherStub::dropItemsOf);
    }

    QStringList registeredItems() const { return items_; }
    // Constant, whether or not a host has registered: RegisterStatusNotifierHost only emits its
    // signal and stores nothing.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) {
        // Items name either their bus name (object at /StatusNotifierItem) or their path.
        const bool isPath = service.startsWith(QLatin1Char('/'));
        // A bare path carries no bus name, so the caller's unique name is used: "/Foo" sent by
        // ":1.42" is stored as ":1.42/Foo".
        const QString busName = isPath ? message().service() : service;
        const QString path = isPath ? service : QStringLiteral("/StatusNotifierItem");
        if (!bus_.interface()->isServiceRegistered(busName)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such service"));
            return;
        }
        const QString item = busName + path;
        // Registering the same item again leaves the list and the watch alone, but still prints
        // the line and emits the signal.
        if (!items_.contains(item)) {
            items_.append(item);
            owners_.addWatchedService(busName);
        }
        // Printed after the append, so a test that has read this line finds the item in the list.
        // The flush matters because stdout is block-buffered when it goes to a pipe.
        std::printf("registered %s %u\n", qPrintable(item),
                    bus_.interface()->servicePid(busName).value());
        std::fflush(stdout);
        Q_EMIT StatusNotifierItemRegistered(item);
    }

    void RegisterStatusNotifierHost(const QString&) { Q_EMIT StatusNotifierHostRegistered(); }

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    void dropItemsOf(const QString& busName) {
        owners_.removeWatchedService(busName);
        // The loop walks a copy because removeAll changes items_ under it.
        const QStringList items = items_;
        for (const QString& item : items) {
            // The added slash keeps ":1.4" from also matching the items of ":1.42".
            if (item.startsWith(busName + QLatin1Char('/'))) {
                items_.removeAll(item);
                std::printf("unregistered %s\n", qPrintable(item));
                std::fflush(stdout);
                Q_EMIT StatusNotifierItemUnregistered(item);
            }
        }
    }

    QDBusConnection bus_;
    // Also a QObject child of the watcher; as a member it is destroyed first and leaves the
    // parent's child list, so it isn't deleted twice.
    QDBusServiceWatcher owners_;
    QStringList items_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    WatcherStub watcher(bus);
    // The object is exported before the name is requested, so a client that sees the name appear
    // can call it at once. If the export fails, the name is never requested.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "cannot own org.kde.StatusNotifierWatcher\n");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "StatusNotifierWatcherStub.moc"
