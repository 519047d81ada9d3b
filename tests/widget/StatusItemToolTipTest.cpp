#include "FakeClipboard.h"
#include "FakeDesktop.h"
#include "FixedTimeZone.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "PrivateSessionBus.h"
#include "core/EnglishTranslator.h"
#include "core/StatusItemController.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/qt/LabelPadding.h"
#include "platform/x11/TrayIconStatusItem.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using namespace stamplet::testing;

// The program's tray item with its controller, fed by a clipboard, a clock and a zone that the
// test controls; the item under test is made by the fixture's subclass.
class ToolTipFixture : public ::testing::Test {
protected:
    void start(StatusItem& item) {
        controller = std::make_unique<StatusItemController>(
            watcher, StatusItemController::Services{item,
                                                    clipboard,
                                                    scheduler,
                                                    loginItem,
                                                    log,
                                                    application,
                                                    {},
                                                    clock,
                                                    kolkata,
                                                    english});
        watcher->start();
    }

    // Moves the manual scheduler on by one poll interval so that the poll is due before this
    // returns. No real time passes, and the clock is a separate object, so ages in the tooltip do
    // not shift.
    void userCopies(const std::string& text) {
        clipboard.copy(text);
        scheduler.advance(ClipboardWatcher::pollInterval);
    }

    const EnglishTranslator english;
    FakeClipboard clipboard;
    ManualScheduler scheduler;
    FakeLoginItem loginItem;
    FakeSystemLog log;
    FakeApplication application;
    // 7200 seconds after the 1700000000 that the tests copy, hence "2 hours ago".
    ManualClock clock{std::chrono::system_clock::time_point{std::chrono::seconds{1700007200}}};
    // 19800 seconds is 5 h 30 min, which turns 22:13:20 UTC into 03:43:20 on the next day.
    FixedTimeZone kolkata{19800, "IST"};
    std::shared_ptr<ClipboardWatcher> watcher =
        std::make_shared<ClipboardWatcher>(clipboard, scheduler);
    std::unique_ptr<StatusItemController> controller;
};

class StatusNotifierToolTipTest : public ToolTipFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        item = std::make_unique<StatusNotifierItem>(itemConnection);
        ASSERT_TRUE(item->publish());
        start(*item);
    }

    void TearDown() override {
        // Members of a subclass are destroyed before those of its base, so without this the
        // controller would outlive the item. After a failed SetUp both pointers may be null, and
        // resetting them does nothing.
        controller.reset();
        item.reset();
    }

    // Reads a property the way a panel does, from a connection of its own; the item answers
    // from this thread's event loop.
    QVariant propertyAsThePanelReadsIt(const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            itemConnection.baseService(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        QDBusPendingCall pending = panel.asyncCall(get);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000));
        return pending.reply().arguments().value(0).value<QDBusVariant>().variant();
    }

    DBusToolTip toolTipAsThePanelReadsIt() {
        return qdbus_cast<DBusToolTip>(
            propertyAsThePanelReadsIt(QStringLiteral("ToolTip")).value<QDBusArgument>());
    }

    QString labelAsThePanelReadsIt() {
        return propertyAsThePanelReadsIt(QStringLiteral("XAyatanaLabel")).toString();
    }

    QString iconNameAsThePanelReadsIt() {
        return propertyAsThePanelReadsIt(QStringLiteral("IconName")).toString();
    }

    // The panel's left click (the AppIndicator extension's double click).
    void panelActivates() {
        panel.asyncCall(QDBusMessage::createMethodCall(itemConnection.baseService(),
                                                       QStringLiteral("/StatusNotifierItem"),
                                                       QStringLiteral("org.kde.StatusNotifierItem"),
                                                       QStringLiteral("Activate"))
                        << 0 << 0);
    }

    // Declared before the connections, which are made from it.
    PrivateSessionBus bus;
    QDBusConnection itemConnection = bus.connect();
    QDBusConnection panel = bus.connect();
    std::unique_ptr<StatusNotifierItem> item;
};

TEST_F(StatusNotifierToolTipTest, DescriptionCarriesTheDetailsCurrentWhenThePanelReadsIt) {
    userCopies("1700000000");
    DBusToolTip toolTip = toolTipAsThePanelReadsIt();
    EXPECT_EQ(toolTip.title, QStringLiteral("2023-11-14T22:13:20Z"));
    EXPECT_EQ(toolTip.description, QStringLiteral("Kind: Unix seconds\n"
                                                  "Local: 2023-11-15T03:43:20+05:30 (IST)\n"
                                                  "When: 2 hours ago"));

    // Nothing is copied and the scheduler stands still, so the new age, 2 + 3 hours, can only come
    // from working out the description at the time of reading.
    clock.advance(3h);
    EXPECT_TRUE(
        toolTipAsThePanelReadsIt().description.endsWith(QStringLiteral("\nWhen: 5 hours ago")));

    // With nothing current the tooltip is the title alone, as before anything was copied.
    userCopies("not a timestamp");
    toolTip = toolTipAsThePanelReadsIt();
    EXPECT_EQ(toolTip.title, QString());
    EXPECT_EQ(toolTip.description, QString());
}

// What the panel reads follows the item's state: the label, the icon's cue and the tooltip's
// title; the confirmation keeps the label as wide as the value it confirms.
TEST_F(StatusNotifierToolTipTest, LabelIconAndToolTipFollowTheState) {
    EXPECT_EQ(labelAsThePanelReadsIt(), QString());
    EXPECT_EQ(iconNameAsThePanelReadsIt(), QStringLiteral("stamplet-symbolic"));

    const QString value = QStringLiteral(" 2023-11-14T22:13:20.500Z");
    userCopies("1700000000500");
    EXPECT_EQ(labelAsThePanelReadsIt(), value);
    EXPECT_EQ(iconNameAsThePanelReadsIt(), QStringLiteral("stamplet-ready-symbolic"));

    const QString confirmation = QStringLiteral(" \u2713 copied");
    panelActivates();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return labelAsThePanelReadsIt().startsWith(confirmation); }, 5000));
    EXPECT_EQ(labelAsThePanelReadsIt(), LabelPadding::padToWidthOf(confirmation, value));
    EXPECT_NE(labelAsThePanelReadsIt(), confirmation) << "the confirmation is not padded";
    EXPECT_EQ(iconNameAsThePanelReadsIt(), QStringLiteral("stamplet-copied-symbolic"));
    const DBusToolTip toolTip = toolTipAsThePanelReadsIt();
    EXPECT_EQ(toolTip.title, QStringLiteral("\u2713 copied"));
    EXPECT_TRUE(toolTip.description.startsWith(QStringLiteral("Kind: Unix milliseconds\n")));

    scheduler.advance(StatusItemController::flashDuration);
    EXPECT_EQ(labelAsThePanelReadsIt(), value);
    EXPECT_EQ(iconNameAsThePanelReadsIt(), QStringLiteral("stamplet-ready-symbolic"));
}

TEST(StatusNotifierToolTipDescription, OneLinePerDetailWithMarkupCharactersEscaped) {
    // The ampersand must be escaped once only: "<" becomes "&lt;" and not "&amp;lt;".
    EXPECT_EQ(StatusNotifierItem::toolTipDescription({"Local: <+0530> & more", "When: now"}),
              QStringLiteral("Local: &lt;+0530&gt; &amp; more\nWhen: now"));
    EXPECT_EQ(StatusNotifierItem::toolTipDescription({}), QString());
}

class TrayIconToolTipTest : public ToolTipFixture {
protected:
    void SetUp() override { start(item); }
    void TearDown() override { controller.reset(); }

    TrayIconStatusItem item;
};

TEST_F(TrayIconToolTipTest, ShowsTheDetailsBelowTheValueAndTheNameAloneWithNothingCurrent) {
    EXPECT_EQ(item.toolTip(), QStringLiteral("Stamplet"));
    userCopies("1700000000");
    EXPECT_EQ(item.toolTip(), QStringLiteral("2023-11-14T22:13:20Z\n"
                                             "Kind: Unix seconds\n"
                                             "Local: 2023-11-15T03:43:20+05:30 (IST)\n"
                                             "When: 2 hours ago"));
    userCopies("not a timestamp");
    // The details of the earlier value must go too, not just its title.
    EXPECT_EQ(item.toolTip(), QStringLiteral("Stamplet"));
}

TEST_F(TrayIconToolTipTest, TheConfirmationKeepsTheDetailsBelowIt) {
    userCopies("1700000000");
    controller->handleClick(ClickKind::Left);
    EXPECT_EQ(item.toolTip(), QStringLiteral("\u2713 copied\n"
                                             "Kind: Unix seconds\n"
                                             "Local: 2023-11-15T03:43:20+05:30 (IST)\n"
                                             "When: 2 hours ago"));
    scheduler.advance(StatusItemController::flashDuration);
    EXPECT_TRUE(item.toolTip().startsWith(QStringLiteral("2023-11-14T22:13:20Z\nKind:")));
}

// A value copied and cleared thousands of times changes the icon as often; what the tray draws
// of it leaves no new copy in Qt's pixmap cache each time (there was one per change, until the
// cache held 10 MB of them).
TEST_F(TrayIconToolTipTest, ChangingIconsLeaveNothingNewInQtsPixmapCache) {
    // As an XEmbed tray draws the icon: at its own size, with hover and press looks.
    const auto drawLikeATray = [this] {
        for (const int size : {18, 20, 24}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
                ASSERT_FALSE(item.icon().pixmap(size, mode).isNull());
        }
    };
    const auto copyOrClear = [this](int change) {
        userCopies(change % 2 ? "nothing" : std::to_string(1700000000 + change));
    };
    for (int change = 0; change < 2; ++change) {
        copyOrClear(change);
        drawLikeATray();
    }
    // A small cache holding one picture of its own besides: anything new pushes it out.
    const int limitKb = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(100);
    QPixmap sentinel(100, 100);
    sentinel.fill(Qt::red);
    const QPixmapCache::Key sentinelKey = QPixmapCache::insert(sentinel);
    for (int change = 2; change < 200; ++change) {
        copyOrClear(change);
        drawLikeATray();
    }
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(sentinelKey, &found)) << "the icons filled the cache";
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(limitKb);
}

} // namespace
} // namespace stamplet
