#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>

namespace stamplet::testing {

// A dbus-daemon of the test's own, so that tests can own well-known names such as
// org.kde.StatusNotifierWatcher without touching the user's session.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(10000)) {
            while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
            }
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }

    ~PrivateSessionBus() {
        for (const QString& name : connectionNames_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }

    // A new connection of its own to the bus; each one is a separate client with a unique name.
    QDBusConnection connect() {
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("test-bus-%1").arg(++counter);
        connectionNames_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList connectionNames_;
};

} // namespace stamplet::testing
