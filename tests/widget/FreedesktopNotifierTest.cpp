#include "platform/dbus/FreedesktopNotifier.h"

#include "PrivateSessionBus.h"
#include "platform/qt/RuntimeFileMark.h"

#include <QDBusMessage>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

// Stands in for the desktop's notification server (GNOME Shell's, on a real desktop).
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Each element holds one call's eight arguments in the order of the signature: 0 is the
    // program's name, 3 the summary and 4 the body.
    QList<QVariantList> received;

public Q_SLOTS:
    // Qt matches a call to a slot by name and argument types, so these parameters must keep giving
    // the D-Bus signature susssasa{sv}i.
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        received.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        // Counting after the append makes the first id 1; the protocol does not allow 0 as an id.
        return static_cast<uint>(received.size());
    }
};

class FreedesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        server_ = bus.connect();
        // The object is exported before the name is taken, so whoever sees the name can already
        // call Notify.
        server_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                               QDBusConnection::ExportAllSlots);
        server_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    testing::PrivateSessionBus bus;
    NotificationServer server;

private:
    // An unconnected placeholder until SetUp has checked that the bus runs.
    QDBusConnection server_{QString()};
};

TEST_F(FreedesktopNotifierTest, TellsWhatGivesTheItemAPlaceOnEachDesktop) {
    struct Case {
        FreedesktopNotifier::Session session;
        bool namesTheCommand;
        bool asksForALogOut;
    };
    // The first flag decides whether the body gives the command, the second whether it asks for a
    // new login.
    for (const Case& c : {Case{{true, true}, true, true}, Case{{true, false}, true, false},
                          Case{{false, false}, false, false}}) {
        // Without this the wait for exactly one call would see the calls of earlier cases.
        server.received.clear();
        FreedesktopNotifier notifier(c.session, bus.connect());
        notifier.notifyTrayItemUnseen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() == 1; }, 5000));
        const QVariantList& call = server.received.front();
        EXPECT_EQ(call[0].toString(), QStringLiteral("Stamplet"));
        EXPECT_EQ(call[3].toString(), QStringLiteral("Stamplet is running, but no panel shows it"));
        const QString body = call[4].toString();
        EXPECT_EQ(body.contains(QStringLiteral(
                      "gnome-extensions enable stamplet-pointer@stamplet.github.io")),
                  c.namesTheCommand)
            << body.toStdString();
        EXPECT_EQ(body.contains(QStringLiteral("log out")), c.asksForALogOut) << body.toStdString();
    }
}

// The mark lasts as long as the runtime folder, that is the session, across runs.
TEST(RuntimeFileMarkTest, ASetMarkIsSeenByALaterRunOfTheSameSession) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The XDG rules want a runtime folder that its owner alone can use, mode 0700.
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        // The inner scope destroys this object before the next one is made, so the mark can be
        // found only through what it left behind.
        RuntimeFileMark first(QStringLiteral("told"));
        EXPECT_FALSE(first.isSet());
        first.set();
        EXPECT_TRUE(first.isSet());
    }
    EXPECT_TRUE(RuntimeFileMark(QStringLiteral("told")).isSet());
    EXPECT_FALSE(RuntimeFileMark(QStringLiteral("other")).isSet());
    qputenv("XDG_RUNTIME_DIR", before);
}

} // namespace
} // namespace stamplet

#include "FreedesktopNotifierTest.moc"
