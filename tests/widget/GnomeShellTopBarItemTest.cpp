#include "platform/dbus/GnomeShellTopBarItem.h"

#include "FakeStatusItem.h"
#include "PrivateSessionBus.h"
#include "core/EnglishTranslator.h"
#include "platform/dbus/AdaptiveStatusItem.h"
#include "platform/qt/QtScheduler.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace stamplet {
namespace {

using namespace std::chrono_literals;

// Stands in for Stamplet's GNOME Shell extension: what the attached program pushed, and the
// signals the extension sends to it alone.
class TopBarObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.stamplet.TopBar1")
public:
    // A placeholder until Shell's constructor puts its own connection here; tell() sends through
    // it.
    QDBusConnection bus{QString()};
    // The unique bus name of the latest program to call Attach, and empty after Detach.
    QString owner;
    QVariantMap state;
    QList<QVariantMap> menu;
    int attaches = 0;

    // Sends a signal to the attached program alone, addressed by its unique name, so a test must
    // wait until the item has attached before it calls this.
    void tell(const QString& signal, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createTargetedSignal(
            owner, QStringLiteral("/io/github/stamplet/TopBar"),
            QStringLiteral("io.github.stamplet.TopBar1"), signal);
        message.setArguments(arguments);
        bus.send(message);
    }

public Q_SLOTS:
    void Attach() {
        // message() is valid only while a D-Bus call is being handled, so the caller's name has to
        // be copied here.
        owner = message().service();
        ++attaches;
    }
    void Detach() { owner.clear(); }
    void SetState(const QVariantMap& newState) { state = newState; }
    // Taking the raw message leaves the decoding to the slot: the argument is an array of maps,
    // which qdbus_cast unpacks.
    void SetMenu(const QDBusMessage& call) {
        menu = qdbus_cast<QList<QVariantMap>>(call.arguments().value(0));
    }
};

// GNOME Shell with the extension enabled: owns org.gnome.Shell while it runs.
class Shell {
public:
    explicit Shell(testing::PrivateSessionBus& bus) : connection_(bus.connect()) {
        topBar_.bus = connection_;
        // The name comes last, so an item that reacts to the shell's arrival finds the object
        // already exported.
        connection_.registerObject(QStringLiteral("/io/github/stamplet/TopBar"), &topBar_,
                                   QDBusConnection::ExportAllSlots);
        connection_.registerService(QStringLiteral("org.gnome.Shell"));
    }
    // Destroying a QDBusConnection object does not close the connection behind it, so the name has
    // to be given up explicitly.
    ~Shell() { connection_.unregisterService(QStringLiteral("org.gnome.Shell")); }
    // The user disables the extension: it lets the item go and leaves the bus.
    void disableExtension() {
        // The signal goes out before the object disappears. The shell keeps its bus name
        // throughout, so the name's owner tells the item nothing about this.
        topBar_.tell(QStringLiteral("Detached"), {QStringLiteral("disabled")});
        connection_.unregisterObject(QStringLiteral("/io/github/stamplet/TopBar"));
    }
    void enableExtension() {
        connection_.registerObject(QStringLiteral("/io/github/stamplet/TopBar"), &topBar_,
                                   QDBusConnection::ExportAllSlots);
        // Ready is a broadcast, since the program it is meant for need not be attached. The object
        // is exported first, so that an Attach sent in answer finds it.
        connection_.send(QDBusMessage::createSignal(QStringLiteral("/io/github/stamplet/TopBar"),
                                                    QStringLiteral("io.github.stamplet.TopBar1"),
                                                    QStringLiteral("Ready")));
    }
    TopBarObject& topBar() { return topBar_; }

private:
    QDBusConnection connection_;
    TopBarObject topBar_;
};

class WatcherObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    QStringList registered;

public Q_SLOTS:
    // The argument is ignored and the caller's unique name kept, which a test can compare with
    // itemService.
    void RegisterStatusNotifierItem(const QString&) { registered.append(message().service()); }

Q_SIGNALS:
    void StatusNotifierItemUnregistered(const QString& item);
};

// GNOME's AppIndicator extension, as far as the item sees it.
class AppIndicatorWatcher {
public:
    explicit AppIndicatorWatcher(testing::PrivateSessionBus& bus) : connection_(bus.connect()) {
        connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher_,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllSignals);
        connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    const QStringList& registered() const { return watcher_.registered; }
    // Asks the bus daemon itself. A unique name exists as long as its connection, so false means
    // that the connection has closed.
    bool isOnTheBus(const QString& name) {
        return connection_.interface()->isServiceRegistered(name).value();
    }

private:
    QDBusConnection connection_;
    WatcherObject watcher_;
};

// Ids count through the menu with children directly after their parent: "Launch at login" is 1,
// "Copy as" 2, its children 3 and 4, the separator 5 and "Quit Stamplet" 6.
std::vector<MenuEntry> statusMenu() {
    MenuEntry copyAs{false, "Copy as", MenuAction::None, false, false};
    copyAs.children = {{false, "Unix seconds", MenuAction::None, false, false},
                       {false, "Unix milliseconds", MenuAction::None, false, false}};
    // This is id 4, the disabled entry that the tests below look up and try to choose.
    copyAs.children[1].enabled = false;
    return {
        {false, "Launch at login", MenuAction::ToggleLaunchAtLogin, true, false},
        copyAs,
        {true, "", MenuAction::None, false, false},
        {false, "Quit Stamplet", MenuAction::Quit, false, false},
    };
}

class GnomeShellTopBarItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }

    std::unique_ptr<AdaptiveStatusItem> makeItem() {
        auto item = std::make_unique<AdaptiveStatusItem>(
            AdaptiveStatusItem::Buses{bus.connect(),
                                      [this] {
                                          // Each call opens a connection of its own, so closing it
                                          // takes that one StatusNotifierItem off the bus and
                                          // leaves the item's other connection alone. The name is
                                          // noted here because the connection is then handed over.
                                          QDBusConnection connection = bus.connect();
                                          itemService = connection.baseService();
                                          return connection;
                                      }},
            scheduler, [] { return std::make_unique<testing::FakeStatusItem>(); }, 3000ms);
        item->setHandlers({[this](ClickKind kind) { clicks.push_back(kind); },
                           [this](MenuAction action) { chosen.push_back(action); },
                           [this] { ++menusAboutToShow; }});
        // Menu and state are given before the test waits for the item to find a place, so the item
        // has to keep them and push them once it has attached.
        item->setMenu(statusMenu());
        item->setState(TrayState::showing("2023-11-14T22:13:20Z",
                                          [] { return std::vector<std::string>{"Kind: ULID"}; }));
        return item;
    }

    testing::PrivateSessionBus bus;
    // Declared before the scheduler that points to it, so it is also destroyed after it.
    QObject timerContext;
    QtScheduler scheduler{&timerContext};
    // The unique name of the latest StatusNotifierItem's own connection.
    QString itemService;
    std::vector<ClickKind> clicks;
    std::vector<MenuAction> chosen;
    int menusAboutToShow = 0;
};

TEST_F(GnomeShellTopBarItemTest, TheMenuGoesOverTheBusWithIdsSubmenusAndStates) {
    std::vector<MenuEntry> entries = statusMenu();
    entries[0].checked = true;
    const QList<QVariantMap> menu = GnomeShellTopBarItem::menuMessage(entries);
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[0].value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(menu[0].value(QStringLiteral("label")).toString(), QStringLiteral("Launch at login"));
    EXPECT_TRUE(menu[0].value(QStringLiteral("checkable")).toBool());
    EXPECT_TRUE(menu[0].value(QStringLiteral("checked")).toBool());
    EXPECT_EQ(menu[1].value(QStringLiteral("type")).toString(), QStringLiteral("submenu"));
    const auto children = menu[1].value(QStringLiteral("children")).value<QList<QVariantMap>>();
    ASSERT_EQ(children.size(), 2);
    // The numbering goes into the submenu before it moves on: 1, 2, then 3 and 4 for the children,
    // so the separator is 5 and the last entry 6.
    EXPECT_EQ(children[1].value(QStringLiteral("id")).toInt(), 4);
    EXPECT_FALSE(children[1].value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(menu[2].value(QStringLiteral("type")).toString(), QStringLiteral("separator"));
    EXPECT_EQ(menu[3].value(QStringLiteral("id")).toInt(), 6);
    // Ids lead back to their entries; separators and unknown ids to nothing.
    EXPECT_EQ(GnomeShellTopBarItem::entryWithId(entries, 6)->action, MenuAction::Quit);
    EXPECT_EQ(GnomeShellTopBarItem::entryWithId(entries, 4)->title, "Unix milliseconds");
    // 5 is the separator, 7 is one past the last entry, and 0 is below the first id.
    EXPECT_FALSE(GnomeShellTopBarItem::entryWithId(entries, 5));
    EXPECT_FALSE(GnomeShellTopBarItem::entryWithId(entries, 7));
    EXPECT_FALSE(GnomeShellTopBarItem::entryWithId(entries, 0));
}

TEST_F(GnomeShellTopBarItemTest, TheStateGoesOverTheBusAsTheStatusNotifierItemShowsIt) {
    const QVariantMap shown = GnomeShellTopBarItem::stateMessage(TrayState::copied(
        "2023-11-14T22:13:20Z",
        [] {
            return std::vector<std::string>{"Kind: ULID", "When: now"};
        },
        EnglishTranslator()));
    // The label is what the bar draws and begins with a space; the title below has the same words
    // without it. Just the start is compared here.
    EXPECT_TRUE(shown.value(QStringLiteral("label"))
                    .toString()
                    .startsWith(QStringLiteral(" \u2713 copied")));
    EXPECT_EQ(shown.value(QStringLiteral("title")).toString(), QStringLiteral("\u2713 copied"));
    EXPECT_EQ(shown.value(QStringLiteral("value")).toString(),
              QStringLiteral("2023-11-14T22:13:20Z"));
    EXPECT_EQ(shown.value(QStringLiteral("icon-name")).toString(),
              QStringLiteral("stamplet-copied-symbolic"));
    EXPECT_EQ(shown.value(QStringLiteral("details")).toStringList(),
              (QStringList{QStringLiteral("Kind: ULID"), QStringLiteral("When: now")}));
    // An empty state has no label text at all, not even the leading space.
    EXPECT_EQ(GnomeShellTopBarItem::stateMessage(TrayState::empty())
                  .value(QStringLiteral("label"))
                  .toString(),
              QString());
}

// With the AppIndicator extension enabled as well, the item is the top bar's alone: it never
// registers with the watcher, and it takes clicks and chosen entries from the extension.
TEST_F(GnomeShellTopBarItemTest, TheTopBarWinsOverAWatcherAndDrivesTheItem) {
    AppIndicatorWatcher watcher(bus);
    Shell shell(bus);
    auto item = makeItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->usesTopBar(); }, 5000));
    // State and menu arrive as separate calls, so being attached does not yet mean that both are
    // here.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shell.topBar().menu.size() == 4 &&
                   shell.topBar().state.value(QStringLiteral("label")).toString() ==
                       QStringLiteral(" 2023-11-14T22:13:20Z");
        },
        5000));
    EXPECT_TRUE(item->isShown());

    // Signals from one connection arrive in the order they were sent. Waiting for the last one,
    // the choice of entry 6, therefore proves that the four before it have been handled.
    shell.topBar().tell(QStringLiteral("Clicked"), {QStringLiteral("left")});
    shell.topBar().tell(QStringLiteral("Clicked"), {QStringLiteral("middle")});
    shell.topBar().tell(QStringLiteral("MenuOpened"));
    shell.topBar().tell(QStringLiteral("MenuEntryChosen"), {4}); // disabled: nothing
    shell.topBar().tell(QStringLiteral("MenuEntryChosen"), {6});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }, 5000));
    // "middle" has no kind of its own and arrives as Other.
    EXPECT_EQ(clicks, (std::vector{ClickKind::Left, ClickKind::Other}));
    EXPECT_EQ(menusAboutToShow, 1);
    // Had the disabled entry 4 been accepted, its action would stand before Quit here.
    EXPECT_EQ(chosen, std::vector{MenuAction::Quit});
    EXPECT_TRUE(watcher.registered().isEmpty());
}

// The extension disabled while the AppIndicator extension runs: the item moves to the watcher at
// once with its state and check mark, and back to the top bar when the extension returns, its
// StatusNotifierItem then leaving the bus so that the watcher drops it.
TEST_F(GnomeShellTopBarItemTest, MovesToTheWatcherAndBackAsTheExtensionGoesAndComes) {
    AppIndicatorWatcher watcher(bus);
    Shell shell(bus);
    auto item = makeItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->usesTopBar(); }, 5000));
    // The entry is given by its index, 0, not by its id, 1. The mark is looked for again at the
    // end, after both moves.
    item->setMenuEntryChecked(0, true);

    shell.disableExtension();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registered().size() == 1; }, 2000));
    EXPECT_TRUE(item->usesStatusNotifier());
    // Copied because the factory in makeItem overwrites itemService whenever it opens another
    // connection.
    const QString statusNotifierName = itemService;
    EXPECT_EQ(watcher.registered().front(), statusNotifierName);

    // Changed while the item is with the watcher, so the top bar can learn the new time only from
    // a push after the item's return.
    item->setState(TrayState::showing("2023-11-14T22:14:20Z", {}));
    // Clears what the first attachment left, so the wait below can be met only by a new push.
    shell.topBar().state.clear();
    shell.enableExtension();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->usesTopBar(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shell.topBar().state.value(QStringLiteral("label")).toString() ==
                   QStringLiteral(" 2023-11-14T22:14:20Z");
        },
        2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.topBar().menu.size() == 4; }, 2000));
    EXPECT_TRUE(shell.topBar().menu[0].value(QStringLiteral("checked")).toBool());
    // The unique name goes when the item's connection closes, which is how a real watcher notices
    // that the item has left.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.isOnTheBus(statusNotifierName); }, 2000));
}

// A program that did not answer the extension's check in time attaches again; one replaced by
// another waits for the extension's next Ready.
TEST_F(GnomeShellTopBarItemTest, AttachesAgainOnlyAfterBeingLetGoForNotAnswering) {
    Shell shell(bus);
    auto item = makeItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.topBar().attaches == 1; }, 5000));
    shell.topBar().tell(QStringLiteral("Detached"), {QStringLiteral("unresponsive")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.topBar().attaches == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->usesTopBar(); }, 5000));
    shell.topBar().tell(QStringLiteral("Detached"), {QStringLiteral("replaced")});
    // Something that must not happen cannot be waited for, so the loop runs for 300 ms, in which a
    // wrong Attach could arrive. No Ready is sent, so the count has to stay at 2.
    QTest::qWait(300);
    EXPECT_EQ(shell.topBar().attaches, 2);
}

} // namespace
} // namespace stamplet

#include "GnomeShellTopBarItemTest.moc"
