// Asks a tray item for its menu over D-Bus again and again, as a panel does when it opens the
// menu, and prints each round trip in whole milliseconds, one per line, until it is ended.
// A call that fails or takes longer than 10 s prints "failed". A persistent client, so that
// what it measures is the item's answer, not the start of a process per call.
// Usage: tray_round_trip_probe BUS-NAME [MENU-PATH]   (on the session bus)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tray_round_trip_probe BUS-NAME [MENU-PATH]\n");
        return 2;
    }
    const QString service = args.at(1);
    const QString path = args.size() > 2 ? args.at(2) : QStringLiteral("/MenuBar");
    QDBusConnection bus = QDBusConnection::sessionBus();
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto call = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
        call << 0 << -1 << QStringList();
        QElapsedTimer clock;
        clock.start();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
        else
            std::printf("failed\n");
        std::fflush(stdout);
    });
    timer.start();
    return app.exec();
}
