#include "platform/dbus/StatusNotifierWatcherRegistration.h"

#include "PrivateSessionBus.h"

#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace stamplet {
namespace {

using namespace std::chrono_literals;

// Stands in for a panel's org.kde.StatusNotifierWatcher, with the list of items it keeps (which
// it may also leave empty, as a watcher that forgets items does), or refusing every item.
class ListingWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
public:
    bool refuses = false;
    bool forgets = false;
    QStringList registrations; // the bus name and path of each, as the watcher names items

    QStringList registeredItems() const { return forgets ? QStringList() : registrations; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& path) {
        if (refuses) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("no room for items"));
            return;
        }
        registrations.append(message().service() + path);
    }
};

// A panel: its own bus connection that owns the watcher name while it runs.
class Panel {
public:
    explicit Panel(testing::PrivateSessionBus& bus) : connection_(bus.connect()) {
        connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllProperties);
        connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    ~Panel() { connection_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }

    ListingWatcher watcher;

private:
    QDBusConnection connection_;
};

class StatusNotifierWatcherRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }

    // Short delays, so that a test sees several rounds of confirming and registering again.
    std::unique_ptr<StatusNotifierWatcherRegistration> makeRegistration() {
        return std::make_unique<StatusNotifierWatcherRegistration>(
            itemConnection, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("/StatusNotifierItemWithoutLabel"),
            StatusNotifierWatcherRegistration::Delays{30ms, 10ms});
    }

    testing::PrivateSessionBus bus;
    QDBusConnection itemConnection = bus.connect();
};

// A watcher that starts later, a panel that restarts, or another that takes the watcher's name
// knows nothing of the item.
TEST_F(StatusNotifierWatcherRegistrationTest, RegistersWithEachNewWatcher) {
    auto registration = makeRegistration();
    QSignalSpy failed(registration.get(), &StatusNotifierWatcherRegistration::failed);
    registration->start();
    ASSERT_TRUE(failed.wait(5000)) << "registered with no watcher on the bus";

    auto first = std::make_unique<Panel>(bus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->watcher.registrations.size() == 1; }, 5000));
    EXPECT_EQ(first->watcher.registrations.front(),
              itemConnection.baseService() + QStringLiteral("/StatusNotifierItem"));

    first.reset();
    Panel second(bus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.watcher.registrations.size() == 1; }, 5000));
    QTest::qWait(200); // several confirmations later: listed, so not registered again
    EXPECT_EQ(second.watcher.registrations.size(), 1);
}

// A watcher that accepts the item but then does not list it gets it again, five more times, and
// then no more: a panel that refuses the item for good is not bothered for ever.
TEST_F(StatusNotifierWatcherRegistrationTest,
       AnItemTheWatcherDoesNotListIsRegisteredAgainFiveTimes) {
    Panel panel(bus);
    panel.watcher.forgets = true;
    auto registration = makeRegistration();
    registration->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.watcher.registrations.size() == 6; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(panel.watcher.registrations.size(), 6);

    // Started again (as for a new watcher), it has its five again.
    registration->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.watcher.registrations.size() == 12; }, 5000));
}

TEST_F(StatusNotifierWatcherRegistrationTest, ARefusalIsReported) {
    Panel panel(bus);
    panel.watcher.refuses = true;
    auto registration = makeRegistration();
    QSignalSpy failed(registration.get(), &StatusNotifierWatcherRegistration::failed);
    registration->start();
    EXPECT_TRUE(failed.wait(5000));
}

} // namespace
} // namespace stamplet

#include "StatusNotifierWatcherRegistrationTest.moc"
