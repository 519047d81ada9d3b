#include "platform/dbus/AdaptiveStatusItem.h"

#include "FakeStatusItem.h"
#include "PrivateSessionBus.h"
#include "core/EnglishTranslator.h"
#include "platform/qt/QtScheduler.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace stamplet {
namespace {

using namespace std::chrono_literals;

// Stands in for the panel's org.kde.StatusNotifierWatcher: keeps the bus name of each
// registration (items name their object path, so it is the caller's), and what they named.
class WatcherObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    QStringList registered;
    QStringList named;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) {
        registered.append(message().service());
        named.append(service);
    }

Q_SIGNALS:
    void StatusNotifierItemUnregistered(const QString& item);
};

// A panel: its own bus connection that owns the watcher name while it runs.
class Panel {
public:
    explicit Panel(testing::PrivateSessionBus& bus) : connection_(bus.connect()) {
        connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher_,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllSignals);
        connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    ~Panel() { stop(); }
    void stop() { connection_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    const QStringList& registered() const { return watcher_.registered; }
    const QStringList& named() const { return watcher_.named; }
    // The panel lets the item go, as GNOME's AppIndicator extension does when it gives up on one.
    void drop(const QString& item) { Q_EMIT watcher_.StatusNotifierItemUnregistered(item); }
    QDBusConnection& connection() { return connection_; }

private:
    QDBusConnection connection_;
    WatcherObject watcher_;
};

// The XEmbed icon's stand-in; counts how many exist so a test sees it come and go.
class TrackedTrayIcon : public testing::FakeStatusItem {
public:
    explicit TrackedTrayIcon(int& alive) : alive_(alive) { ++alive_; }
    ~TrackedTrayIcon() override { --alive_; }

private:
    int& alive_;
};

std::vector<MenuEntry> statusMenu() {
    return {
        {false, "Launch at login", MenuAction::ToggleLaunchAtLogin, true, false},
        {true, "", MenuAction::None, false, false},
        {false, "Quit Stamplet", MenuAction::Quit, false, false},
    };
}

// The item is served on this same thread, so a blocking call would wait for itself: the reply
// is awaited with the event loop running.
QDBusMessage callAndWait(QDBusConnection& connection, const QDBusMessage& call) {
    QDBusPendingCall pending = connection.asyncCall(call);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000)) {
        return {};
    }
    return pending.reply();
}

class AdaptiveStatusItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }

    // The item watches on `connection`; each StatusNotifierItem gets a connection of its own,
    // the last one kept in itemConnection.
    std::unique_ptr<AdaptiveStatusItem> makeItem(QDBusConnection connection,
                                                 std::chrono::milliseconds fallbackDelay = 50ms) {
        return std::make_unique<AdaptiveStatusItem>(
            AdaptiveStatusItem::Buses{connection,
                                      [this] {
                                          itemConnection = bus.connect();
                                          return itemConnection;
                                      }},
            scheduler,
            [this] {
                auto icon = std::make_unique<TrackedTrayIcon>(trayIconsAlive);
                lastTrayIcon = icon.get();
                return icon;
            },
            fallbackDelay);
    }

    // Reads a property of the registered item as a panel does.
    QVariant itemProperty(Panel& panel, const QString& service, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const QDBusMessage reply = callAndWait(panel.connection(), get);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QVariant menuProperty(Panel& panel, const QString& service, int id, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                                          QStringLiteral("com.canonical.dbusmenu"),
                                                          QStringLiteral("GetProperty"));
        get << id << name;
        const QDBusMessage reply = callAndWait(panel.connection(), get);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    testing::PrivateSessionBus bus;
    QObject timerContext;
    QtScheduler scheduler{&timerContext};
    QDBusConnection itemConnection{QString()};
    int trayIconsAlive = 0;
    TrackedTrayIcon* lastTrayIcon = nullptr;
};

TEST_F(AdaptiveStatusItemTest, WithoutABusItStaysTheTrayIcon) {
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/stamplet-test-bus"), QStringLiteral("no-bus"));
    auto item = makeItem(noBus);
    EXPECT_FALSE(item->usesStatusNotifier());
    EXPECT_EQ(trayIconsAlive, 1);
    item->setState(TrayState::showing("2023-11-14T22:13:20Z", {}));
    EXPECT_EQ(lastTrayIcon->title(), " 2023-11-14T22:13:20Z");
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

TEST_F(AdaptiveStatusItemTest, MovesToAPanelThatAppearsLaterWithTitleMenuAndCheckMark) {
    auto item = makeItem(bus.connect());
    std::vector<ClickKind> clicks;
    item->setHandlers({[&](ClickKind kind) { clicks.push_back(kind); }, {}, {}});
    item->setMenu(statusMenu());
    item->setState(TrayState::showing("2023-11-14T22:13:20Z", {}));
    item->setMenuEntryChecked(0, true);
    ASSERT_FALSE(item->usesStatusNotifier());
    ASSERT_EQ(trayIconsAlive, 1);

    Panel panel(bus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.registered().size() == 1; }, 5000));
    EXPECT_TRUE(item->usesStatusNotifier());
    EXPECT_EQ(trayIconsAlive, 0);

    const QString service = panel.registered().front();
    EXPECT_EQ(itemProperty(panel, service, QStringLiteral("XAyatanaLabel")).toString(),
              QStringLiteral(" 2023-11-14T22:13:20Z"));
    EXPECT_EQ(menuProperty(panel, service, 1, QStringLiteral("toggle-state")).toInt(), 1);
    EXPECT_EQ(menuProperty(panel, service, 3, QStringLiteral("label")).toString(),
              QStringLiteral("Quit Stamplet"));

    // The handlers moved along.
    callAndWait(panel.connection(),
                QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                               QStringLiteral("org.kde.StatusNotifierItem"),
                                               QStringLiteral("Activate"))
                    << 0 << 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.empty(); }, 5000));
    EXPECT_EQ(clicks, std::vector<ClickKind>{ClickKind::Left});
}

// The item registers by its object path under its connection's unique name, and owns no bus
// name of its own that a panel could watch.
TEST_F(AdaptiveStatusItemTest, RegistersByObjectPathUnderTheConnectionsUniqueName) {
    Panel panel(bus);
    QDBusConnection connection = bus.connect();
    auto item = makeItem(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.registered().size() == 1; }, 5000));
    EXPECT_EQ(panel.named().front(), QStringLiteral("/StatusNotifierItem"));
    EXPECT_EQ(panel.registered().front(), itemConnection.baseService());
    const QStringList names = panel.connection().interface()->registeredServiceNames().value();
    EXPECT_FALSE(std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.startsWith(QStringLiteral("org.kde.StatusNotifierItem"));
    }));
}

// A panel that drops the item while it keeps running gets it registered again; a drop of
// another item (a longer unique name with ours as its prefix) changes nothing.
TEST_F(AdaptiveStatusItemTest, ADroppedItemRegistersAgain) {
    Panel panel(bus);
    QDBusConnection connection = bus.connect();
    auto item = makeItem(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.registered().size() == 1; }, 5000));

    panel.drop(itemConnection.baseService() + QStringLiteral("0@/StatusNotifierItem"));
    QTest::qWait(800);
    EXPECT_EQ(panel.registered().size(), 1);

    panel.drop(itemConnection.baseService() + QStringLiteral("@/StatusNotifierItem"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.registered().size() == 2; }, 5000));
    EXPECT_TRUE(item->usesStatusNotifier());
}

TEST_F(AdaptiveStatusItemTest, PanelRestartWithinTheGraceRegistersAgainWithoutFallingBack) {
    auto first = std::make_unique<Panel>(bus);
    auto item = makeItem(bus.connect(), 300ms);
    ASSERT_TRUE(item->usesStatusNotifier());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->registered().size() == 1; }, 5000));

    first.reset();
    Panel second(bus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.registered().size() == 1; }, 5000));
    QTest::qWait(600); // longer than the grace: the tray icon must not appear
    EXPECT_TRUE(item->usesStatusNotifier());
    EXPECT_EQ(trayIconsAlive, 0);
}

TEST_F(AdaptiveStatusItemTest, FallsBackToTheTrayIconWhenThePanelIsGoneWithItsState) {
    auto panel = std::make_unique<Panel>(bus);
    auto item = makeItem(bus.connect());
    ASSERT_TRUE(item->usesStatusNotifier());
    item->setMenu(statusMenu());
    item->setState(TrayState::copied("2023-11-14T22:13:20Z", {}, EnglishTranslator()));
    item->setMenuEntryChecked(0, true);

    panel.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return trayIconsAlive == 1; }, 5000));
    EXPECT_FALSE(item->usesStatusNotifier());
    EXPECT_EQ(lastTrayIcon->state().kind, TrayState::Kind::Copied);
    EXPECT_EQ(lastTrayIcon->state().valueText, "2023-11-14T22:13:20Z");
    ASSERT_EQ(lastTrayIcon->entries.size(), 3u);
    EXPECT_TRUE(lastTrayIcon->entries[0].checked);
}

// A handler may run a nested event loop (a menu, a dialog). The realisation that called it
// must survive until it returns, even if the panel changes meanwhile.
TEST_F(AdaptiveStatusItemTest, SwitchWaitsUntilTheHandlerReturns) {
    auto item = makeItem(bus.connect());
    ASSERT_EQ(trayIconsAlive, 1);
    std::unique_ptr<Panel> panel;
    int aliveDuringHandler = -1;
    item->setHandlers({[&](ClickKind) {
                           panel = std::make_unique<Panel>(bus);
                           QTest::qWait(300);
                           aliveDuringHandler = trayIconsAlive;
                       },
                       {},
                       {}});
    lastTrayIcon->click(ClickKind::Right);
    EXPECT_EQ(aliveDuringHandler, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->usesStatusNotifier(); }, 5000));
    EXPECT_EQ(trayIconsAlive, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->registered().size() == 1; }, 5000));
}

} // namespace
} // namespace stamplet

#include "AdaptiveStatusItemTest.moc"
