/*
 * Drives a StatusItemController through fakes and checks what the user would see: the title, the
 * tooltip, the menu and the clipboard. A copied text reaches the controller by way of the
 * clipboard fake and the ClipboardWatcher, whose poll runs when the manual scheduler is advanced;
 * clicks and menu choices go in through the fake item. Results are read back from the item's
 * recorded states, the clipboard and the lists of calls that the other fakes keep. Time moves only
 * by hand: the scheduler runs polls and the end of a confirmation, while the separate clock
 * decides what "now" is for ages and for copying the current time.
 */
#include "core/StatusItemController.h"

#include "FakeClipboard.h"
#include "FakeDesktop.h"
#include "FakeStatusItem.h"
#include "FixedTimeZone.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "core/EnglishTranslator.h"

#include <gtest/gtest.h>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using namespace stamplet::testing;

// The instant 1700000000 in UTC. Most tests copy that number and expect this text, with one
// leading space when it stands in the title.
const std::string iso = "2023-11-14T22:13:20Z";
// The whole title during a confirmation. It starts with a space just as a shown value does, so it
// is compared without adding one.
const std::string copied = " \u2713 copied";
const EnglishTranslator english;

class StatusItemControllerTest : public ::testing::Test {
protected:
    // Builds the controller on first use, so a test can first put text on the clipboard, choose a
    // zone or set the login item's state. Later calls return the same object until a test resets
    // controller_; a call after that would build a new one.
    StatusItemController& controller() {
        if (!controller_) {
            controller_ = std::make_unique<StatusItemController>(
                watcher, StatusItemController::Services{
                             item, clipboard, scheduler, loginItem, log, application,
                             [this] {
                                 ++settingsWindowsMade;
                                 // The fake window writes into the application's own list of
                                 // calls, so one list shows the order of calls made on both of
                                 // them.
                                 return std::make_unique<FakeSettingsWindow>(application.calls);
                             },
                             clock, kolkata, english, [this] { return shownZone; }});
            // The watcher starts inside the branch, so it is started once per controller built and
            // not again by each later call.
            watcher->start();
        }
        return *controller_;
    }

    // Another application copies text; the next poll delivers it.
    void userCopies(const std::string& text) {
        // The controller has to exist and the watcher has to run before the copy. Text that is
        // already there at the start is not delivered, so the other order would lose it.
        controller();
        clipboard.copy(text);
        scheduler.advance(ClipboardWatcher::pollInterval);
    }

    // What the clipboard holds now, as a reader would get it.
    std::optional<std::string> clipboardText() {
        std::optional<std::string> text;
        // The answer comes through a callback that writes to a local variable by reference. This
        // relies on the fake calling it before readPlainText returns; an answer that came later
        // would find the variable gone.
        clipboard.readPlainText([&text](std::optional<std::string> answer) { text = answer; });
        return text;
    }

    // The order of these members matters: watcher is built from clipboard and scheduler, so both
    // must stand above it.
    FakeClipboard clipboard;
    ManualScheduler scheduler;
    FakeStatusItem item;
    FakeLoginItem loginItem;
    FakeSystemLog log;
    FakeApplication application;
    // Two hours after 1700000000, in a zone half an hour off the hour.
    ManualClock clock{std::chrono::system_clock::time_point{std::chrono::seconds{1700007200}}};
    // 19800 seconds are 5 h 30 min, so 22:13:20 UTC reads 03:43:20 on the next day. The half hour
    // shows up any code that handles whole hours only.
    FixedTimeZone kolkata{19800, "IST"};
    // The zone the settings choose for values; none is UTC.
    const TimeZoneSource* shownZone = nullptr;
    // Counts how often the controller asked for a settings window to be made, not how often one
    // was shown.
    int settingsWindowsMade = 0;
    std::shared_ptr<ClipboardWatcher> watcher =
        std::make_shared<ClipboardWatcher>(clipboard, scheduler);
    // Declared last and therefore destroyed first, while the watcher and the fakes it was built
    // with still exist.
    std::unique_ptr<StatusItemController> controller_;
};

TEST_F(StatusItemControllerTest, StartsWithAnEmptyTitleEvenWhenTheClipboardHoldsATimestamp) {
    // Copied before the controller exists, which is why userCopies is not used here: it would
    // start the watcher first and the text would be delivered.
    clipboard.copy("1700000000");
    controller();
    scheduler.advance(2s);
    EXPECT_EQ(item.title(), "");
    EXPECT_FALSE(controller().currentISO());
}

// An unrecognised copy does not leave the last value standing. Both the title and currentISO are
// emptied, so the item does not show a value that is no longer the latest copy.
TEST_F(StatusItemControllerTest, ShowsRecognisedCopiesAndClearsOnUnrecognisedOnes) {
    userCopies("1700000000");
    EXPECT_EQ(item.title(), " " + iso);
    EXPECT_EQ(controller().currentISO(), iso);

    userCopies("not a timestamp");
    EXPECT_EQ(item.title(), "");
    EXPECT_FALSE(controller().currentISO());
}

// The item is told what it shows as data, so that each realisation can present it (a label, an
// icon cue, a tooltip, padding) without reading the title back.
TEST_F(StatusItemControllerTest, TellsTheItemItsStateAsData) {
    controller();
    EXPECT_EQ(item.state().kind, TrayState::Kind::Empty);

    userCopies("1700000000");
    EXPECT_EQ(item.state().kind, TrayState::Kind::Value);
    EXPECT_EQ(item.state().valueText, iso);

    item.click(ClickKind::Left);
    EXPECT_EQ(item.state().kind, TrayState::Kind::Copied);
    // The value copied, which a label that keeps its width pads the confirmation to.
    EXPECT_EQ(item.state().valueText, iso);
    EXPECT_FALSE(item.toolTipLines().empty()); // the confirmation keeps the value's details

    // Advancing by the controller's own constant ends the confirmation exactly. The length itself
    // is pinned to one second by the tests that use 999ms and 1ms.
    scheduler.advance(StatusItemController::flashDuration);
    EXPECT_EQ(item.state().kind, TrayState::Kind::Value);
    EXPECT_EQ(item.state().valueText, iso);

    userCopies("not a timestamp");
    EXPECT_EQ(item.state().kind, TrayState::Kind::Empty);
    EXPECT_EQ(item.state().valueText, "");
}

using Lines = std::vector<std::string>;

TEST_F(StatusItemControllerTest, ToolTipDetailsDescribeTheCurrentValueAsOfWhenTheyAreShown) {
    userCopies("1700000000");
    // The clock stands at 1700007200, which is 7200 seconds after the value, hence "2 hours ago".
    // The title is in UTC, so the tooltip adds the local time and needs no UTC line.
    EXPECT_EQ(item.toolTipLines(),
              (Lines{"Kind: Unix seconds", "Local: 2023-11-15T03:43:20+05:30 (IST)",
                     "When: 2 hours ago"}));

    // Asked again later, the same details tell the new distance; so does the confirmation.
    clock.advance(std::chrono::days{3 * 366});
    item.click(ClickKind::Left);
    EXPECT_EQ(item.title(), copied);
    EXPECT_EQ(item.toolTipLines().at(2), "When: 3 years ago");

    // An instant ahead of the clock, with the other readings of its 19 digits.
    clock.set(std::chrono::system_clock::time_point{std::chrono::seconds{1690000000}});
    // As a Snowflake id the number shifted right by 22 bits is 405311584472 ms after the epoch of
    // the service. With the Twitter epoch that is 2023-09-08T04:15:59.129Z, or 09:45:59.129 in the
    // local zone. This is about 48 days after the clock's 1690000000, hence "in 1 month". The
    // Discord epoch gives the date in 2027, and plain nanoseconds give 1700000000 seconds again.
    userCopies("1700000000000000000");
    EXPECT_EQ(item.toolTipLines(),
              (Lines{
                  "Kind: Snowflake id (Twitter epoch)",
                  "Local: 2023-09-08T09:45:59.129+05:30 (IST)",
                  "When: in 1 month",
                  "Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z",
                  "Or as Snowflake id (Discord epoch): 2027-11-05T02:33:04.472Z",
              }));
}

TEST_F(StatusItemControllerTest, WithNothingCurrentTheToolTipHasNoDetails) {
    controller();
    EXPECT_FALSE(item.state().details); // nothing copied yet
    userCopies("1700000000");
    ASSERT_TRUE(item.state().details);
    userCopies("not a timestamp");
    EXPECT_FALSE(item.state().details);
    EXPECT_EQ(item.title(), "");

    // A controller that goes leaves the item nothing to call back into, and the title it had.
    userCopies("1700000000");
    // Details are worked out when asked for, so they depend on the controller. They have to be
    // withdrawn when it goes, while the title is plain text and can stay.
    controller_.reset();
    EXPECT_FALSE(item.state().details);
    EXPECT_EQ(item.title(), " " + iso);
}

TEST_F(StatusItemControllerTest, LeftClickCopiesWithoutTheLeadingSpaceAndFlashesForOneSecond) {
    userCopies("1700000000");
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboardText(), iso);
    EXPECT_EQ(item.title(), copied);

    // One millisecond short of the end and then the end itself, so a confirmation that is too
    // short or too long by a single millisecond fails. Polls also run in this time without
    // disturbing the title.
    scheduler.advance(999ms);
    EXPECT_EQ(item.title(), copied);
    scheduler.advance(1ms);
    EXPECT_EQ(item.title(), " " + iso);

    // The program's own write is not delivered back as a new value.
    const auto statesBefore = item.states.size();
    scheduler.advance(2s);
    EXPECT_EQ(item.states.size(), statesBefore);
}

TEST_F(StatusItemControllerTest, OwnWriteIsNotDeliveredEvenWhenTheClipboardReportsItAtOnce) {
    // With this set the fake reports a change at once instead of leaving it to be found by a poll.
    // The controller's own write must be left out on this path too. If it were delivered, it would
    // replace the confirmation, as the deliveries in DeliveryDuringFlash do.
    clipboard.notifies = true;
    userCopies("1700000060");
    userCopies("1700000000");
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboardText(), iso);
    EXPECT_EQ(item.title(), copied);
    scheduler.advance(1s);
    EXPECT_EQ(item.title(), " " + iso);
}

TEST_F(StatusItemControllerTest, OtherButtonsCopyLikeALeftClick) {
    userCopies("1700000000");
    item.click(ClickKind::Other);
    EXPECT_EQ(clipboardText(), iso);
    EXPECT_EQ(item.title(), copied);
}

TEST_F(StatusItemControllerTest, LeftClickWithNothingCurrentDoesNothing) {
    userCopies("hello");
    const auto count = clipboard.changeCount();
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboard.changeCount(), count);
    EXPECT_EQ(item.title(), "");
    // A click that had started a confirmation would have left a second task waiting for its end.
    EXPECT_EQ(scheduler.pendingCount(), 1u); // only the poll
}

TEST_F(StatusItemControllerTest, SecondClickDuringAFlashRestartsTheSecond) {
    userCopies("1700000000");
    item.click(ClickKind::Left);
    scheduler.advance(600ms);
    item.click(ClickKind::Left);
    // This is 1500 ms after the first click and 900 ms after the second. If the first click's
    // timer still counted, the title would have gone back at 1000 ms; the restarted second ends at
    // 1600 ms.
    scheduler.advance(900ms);
    EXPECT_EQ(item.title(), copied);
    scheduler.advance(100ms);
    EXPECT_EQ(item.title(), " " + iso);
}

struct DuringFlashCase {
    const char* name;
    const char* copiedText;
    const char* titleAfter;
};

// Runs the same steps for a recognised and an unrecognised copy. The fixture comes from the first
// base and GetParam from the second.
class DeliveryDuringFlash : public StatusItemControllerTest,
                            public ::testing::WithParamInterface<DuringFlashCase> {};

TEST_P(DeliveryDuringFlash, ReplacesTheConfirmationAtOnceAndStaysAfterTheFlashEnds) {
    userCopies("1700000000");
    item.click(ClickKind::Left);
    scheduler.advance(300ms);
    // The clipboard is changed directly because userCopies would advance a full poll interval. The
    // last poll ran just before the click, so the next one is due one interval after it, and 300
    // ms of that have passed.
    clipboard.copy(GetParam().copiedText);
    scheduler.advance(ClipboardWatcher::pollInterval - 300ms); // the poll lands mid-flash
    EXPECT_EQ(item.title(), GetParam().titleAfter);
    // Goes past the moment when the confirmation would have ended. A timer still running from the
    // click would put the old value back here, or an outdated title.
    scheduler.advance(1s);
    EXPECT_EQ(item.title(), GetParam().titleAfter);
}

// The last argument turns each case's name into the end of the test's name. GoogleTest requires
// those names to be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Values, DeliveryDuringFlash,
                         ::testing::Values(DuringFlashCase{"NewValue", "1700000060",
                                                           " 2023-11-14T22:14:20Z"},
                                           DuringFlashCase{"Unrecognised", "hello", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatusItemControllerTest, ClickAfterAnUnrecognisedCopyDuringAFlashDoesNothing) {
    userCopies("1700000000");
    item.click(ClickKind::Left);
    userCopies("hello");
    // Lets the time of the confirmation run out first, so the click tests that its end did not
    // bring the old value back as something to copy.
    scheduler.advance(1s);
    const auto count = clipboard.changeCount();
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboard.changeCount(), count);
    EXPECT_EQ(item.title(), "");
}

TEST_F(StatusItemControllerTest, RightClickOpensTheMenuAndTouchesNeitherClipboardNorTitle) {
    userCopies("1700000000");
    const auto count = clipboard.changeCount();
    const auto states = item.states.size();
    item.click(ClickKind::Right);
    EXPECT_EQ(item.menusShown, 1);
    EXPECT_EQ(clipboard.changeCount(), count);
    // No new state at all, which covers the title, the kind and the tooltip together.
    EXPECT_EQ(item.states.size(), states);
}

// The value's forms come first, the four commands after them in their order.
TEST_F(StatusItemControllerTest, MenuHasTheCopyEntriesThenTheFourCommandsInOrder) {
    controller();
    // This entry is the same with and without a value, since it copies the clock's time. It is
    // therefore built once and stays unchanged in the list when the expected first entry is
    // replaced below.
    const MenuEntry copyNow(false, "Copy current time", MenuAction::None, false, false, true,
                            {{false, "Unix seconds", MenuAction::CopyNowAsUnixSeconds},
                             {false, "Unix milliseconds", MenuAction::CopyNowAsUnixMilliseconds},
                             {false, "ISO-8601 UTC", MenuAction::CopyNowAsIsoUtc}});
    std::vector<MenuEntry> expected = {
        // Greyed out while nothing is shown.
        {false, "Copy as", MenuAction::None, false, false, false},
        copyNow,
        {true, "", MenuAction::None, false, false},
        {false, "Launch at login", MenuAction::ToggleLaunchAtLogin, true, false},
        {true, "", MenuAction::None, false, false},
        {false, "Settings\u2026", MenuAction::ShowSettings, false, false},
        {false, "About Stamplet", MenuAction::ShowAbout, false, false},
        {true, "", MenuAction::None, false, false},
        {false, "Quit Stamplet", MenuAction::Quit, false, false},
    };
    EXPECT_EQ(item.entries, expected);

    // With a value, each form is shown as the text it copies; the zone's form is the system's
    // while values are shown in UTC.
    userCopies("1700000000500");
    // The half second survives in both ISO forms and in the milliseconds. Unix seconds and the
    // HTTP date have no place for it and drop it.
    expected[0] =
        MenuEntry(false, "Copy as", MenuAction::None, false, false, true,
                  {{false, "2023-11-14T22:13:20.500Z", MenuAction::CopyValueAsIsoUtc},
                   {false, "2023-11-15T03:43:20.500+05:30", MenuAction::CopyValueAsIsoInZone},
                   {false, "1700000000", MenuAction::CopyValueAsUnixSeconds},
                   {false, "1700000000500", MenuAction::CopyValueAsUnixMilliseconds},
                   {false, "Tue, 14 Nov 2023 22:13:20 GMT", MenuAction::CopyValueAsHttpDate}});
    EXPECT_EQ(item.entries, expected);

    userCopies("not a timestamp");
    // Losing the value must also empty the submenu; otherwise the forms of the old value could
    // still be offered.
    EXPECT_FALSE(item.entries[0].enabled);
    EXPECT_TRUE(item.entries[0].children.empty());
}

// One menu choice and the text it should put on the clipboard. The first field is what the user
// copied beforehand; the test for the current time leaves it empty and does not read it.
struct CopyAsCase {
    const char* copied;
    MenuAction action;
    const char* text;
};

// The cases ending in 999 show that fractions are cut and not rounded: 1700000000999 gives
// 1700000000 seconds and a date ending in 22:13:20, not 22:13:21.
TEST_F(StatusItemControllerTest, CopyAsCopiesEachFormWithAndWithoutMilliseconds) {
    const CopyAsCase cases[] = {
        {"1700000000", MenuAction::CopyValueAsIsoUtc, "2023-11-14T22:13:20Z"},
        {"1700000000", MenuAction::CopyValueAsIsoInZone, "2023-11-15T03:43:20+05:30"},
        {"1700000000", MenuAction::CopyValueAsUnixSeconds, "1700000000"},
        {"1700000000", MenuAction::CopyValueAsUnixMilliseconds, "1700000000000"},
        {"1700000000", MenuAction::CopyValueAsHttpDate, "Tue, 14 Nov 2023 22:13:20 GMT"},
        {"1700000000999", MenuAction::CopyValueAsIsoUtc, "2023-11-14T22:13:20.999Z"},
        {"1700000000999", MenuAction::CopyValueAsIsoInZone, "2023-11-15T03:43:20.999+05:30"},
        {"1700000000999", MenuAction::CopyValueAsUnixSeconds, "1700000000"},
        {"1700000000999", MenuAction::CopyValueAsUnixMilliseconds, "1700000000999"},
        {"1700000000999", MenuAction::CopyValueAsHttpDate, "Tue, 14 Nov 2023 22:13:20 GMT"},
        // Microseconds are cut to milliseconds, as the ISO text does.
        {"1700000000123456", MenuAction::CopyValueAsUnixMilliseconds, "1700000000123"},
        {"1699999999", MenuAction::CopyValueAsHttpDate, "Tue, 14 Nov 2023 22:13:19 GMT"},
    };
    // The first binding must not be named copied like the field, because that would hide the
    // confirmation title compared with below.
    for (const auto& [copiedText, action, text] : cases) {
        SCOPED_TRACE(text);
        userCopies(copiedText);
        // Taken before the choice, since each case has its own title, with or without
        // milliseconds.
        const std::string title = item.title();
        item.choose(action);
        EXPECT_EQ(clipboardText(), text);
        EXPECT_EQ(item.title(), copied);
        // The program's own write is not taken for a new value: the title comes back to it.
        scheduler.advance(2s);
        // Some of the written texts are timestamps themselves. For 1700000000999 copied as
        // seconds, delivering the written 1700000000 would change the title from one ending in
        // 20.999Z to one ending in 20Z.
        EXPECT_EQ(item.title(), title);
    }
}

TEST_F(StatusItemControllerTest, CopyCurrentTimeCopiesTheClockEvenWithNothingShown) {
    // A quarter of a second past the full second. The milliseconds form keeps it as 1700007200250,
    // while the seconds and the ISO form for the current time leave it out.
    clock.set(std::chrono::system_clock::time_point{std::chrono::milliseconds{1700007200250}});
    const CopyAsCase cases[] = {
        {"", MenuAction::CopyNowAsUnixSeconds, "1700007200"},
        {"", MenuAction::CopyNowAsUnixMilliseconds, "1700007200250"},
        {"", MenuAction::CopyNowAsIsoUtc, "2023-11-15T00:13:20Z"},
    };
    controller();
    for (const auto& [unused, action, text] : cases) {
        SCOPED_TRACE(text);
        item.choose(action);
        EXPECT_EQ(clipboardText(), text);
        EXPECT_EQ(item.title(), copied);
        scheduler.advance(2s);
        // The text just written is a readable timestamp, yet the title goes back to empty: copying
        // the current time does not make it the shown value.
        EXPECT_EQ(item.title(), "");
    }
    // With a value shown, the confirmation returns to it.
    userCopies("1700000000");
    item.choose(MenuAction::CopyNowAsUnixSeconds);
    // The state carries the value that will come back, not the text that was copied, which here is
    // the clock's time.
    EXPECT_EQ(item.state().valueText, iso);
    scheduler.advance(1s);
    EXPECT_EQ(item.title(), " " + iso);
}

TEST_F(StatusItemControllerTest, AStaleCopyAsWithNothingShownCopiesNothing) {
    userCopies("1700000000");
    userCopies("not a timestamp");
    const auto count = clipboard.changeCount();
    // A menu that was drawn earlier can still send this choice after the value has gone, so the
    // disabled entry alone is not enough and the action has to check for a value itself.
    item.choose(MenuAction::CopyValueAsUnixSeconds);
    EXPECT_EQ(clipboard.changeCount(), count);
    EXPECT_EQ(item.title(), "");
}

TEST_F(StatusItemControllerTest, ValuesInTheChosenZoneWithUtcInTheToolTipAndTheMenu) {
    const FixedTimeZone newYork(-18000, "EST", "America/New_York");
    // The controller gets the zone through a function, so a test changes it by pointing shownZone
    // elsewhere; null means UTC. Here -18000 seconds are five hours west, and 22:13:20 becomes
    // 17:13:20.
    shownZone = &newYork;
    userCopies("1700000000");
    EXPECT_EQ(item.title(), " 2023-11-14T17:13:20-05:00 EST");
    EXPECT_EQ(controller().currentISO(), "2023-11-14T17:13:20-05:00");
    EXPECT_EQ(item.toolTipLines(),
              (Lines{"Kind: Unix seconds", "UTC: 2023-11-14T22:13:20Z",
                     "Local: 2023-11-15T03:43:20+05:30 (IST)", "When: 2 hours ago"}));
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboardText(), "2023-11-14T17:13:20-05:00"); // no name after the offset
    // The first form stays UTC whatever zone is chosen. The second follows the chosen zone, New
    // York here, and no longer the system's zone.
    EXPECT_EQ(item.entries[0].children.at(0).title, iso);
    EXPECT_EQ(item.entries[0].children.at(1).title, "2023-11-14T17:13:20-05:00");
    item.choose(MenuAction::CopyValueAsIsoUtc);
    EXPECT_EQ(clipboardText(), iso);

    // A zone whose abbreviation is a number says it once, in the offset.
    const FixedTimeZone kathmandu(20700, "+0545");
    // The controller is not told about this change. The next copied value is enough for the new
    // zone to be used.
    shownZone = &kathmandu;
    userCopies("1700000000");
    EXPECT_EQ(item.title(), " 2023-11-15T03:58:20+05:45");
}

TEST_F(StatusItemControllerTest, AChangedZoneRedrawsTheValueAndKeepsAConfirmation) {
    FixedTimeZone chosen(3600, "CET");
    shownZone = &chosen;
    userCopies("1700000000");
    EXPECT_EQ(item.title(), " 2023-11-14T23:13:20+01:00 CET");

    // The same zone object gets a new offset while shownZone keeps pointing at it, so comparing
    // pointers would not reveal the change. One hour more moves 23:13:20 to 00:13:20 on the next
    // day.
    chosen.set(7200, "CEST");
    controller().timeZoneMayHaveChanged();
    EXPECT_EQ(item.title(), " 2023-11-15T00:13:20+02:00 CEST");
    EXPECT_EQ(item.entries[0].children.at(1).title, "2023-11-15T00:13:20+02:00");

    // Back to UTC (the settings changed) in the middle of a confirmation.
    item.click(ClickKind::Left);
    shownZone = nullptr;
    // The value is worked out again behind the confirmation. Its end then shows the UTC text, not
    // the text from before the change.
    controller().timeZoneMayHaveChanged();
    EXPECT_EQ(item.title(), copied);
    scheduler.advance(1s);
    EXPECT_EQ(item.title(), " " + iso);
    EXPECT_EQ(controller().currentISO(), iso);

    // The system's zone changed: the title is the same, the tooltip's local time is not.
    const auto states = item.states.size();
    kolkata.set(20700, "+0545");
    controller().timeZoneMayHaveChanged();
    // A new state is sent although the title is equal. Skipping the update because the text is the
    // same would leave the tooltip with the old local time.
    EXPECT_GT(item.states.size(), states);
    EXPECT_EQ(item.toolTipLines().at(1), "Local: 2023-11-15T03:58:20+05:45 (+0545)");

    // With nothing shown there is nothing to redraw.
    userCopies("hello");
    const auto emptyStates = item.states.size();
    controller().timeZoneMayHaveChanged();
    EXPECT_EQ(item.states.size(), emptyStates);
}

TEST_F(StatusItemControllerTest, CheckMarkFollowsTheLoginItemWhenTheMenuOpensAndAfterAToggle) {
    // Position of the entry in the menu list: the two copy entries and a separator take 0 to 2. It
    // has to change if entries are added above it.
    constexpr std::size_t launchAtLogin = 3;
    loginItem.state = LoginItemStatus::Enabled;
    controller();
    item.click(ClickKind::Right);
    EXPECT_TRUE(item.entries[launchAtLogin].checked);

    // The login item is enabled, so the toggle has to unregister it. The entry is redrawn after
    // the toggle without the menu being opened again.
    item.choose(MenuAction::ToggleLaunchAtLogin);
    EXPECT_EQ(loginItem.unregisterCalls, 1);
    EXPECT_FALSE(item.entries[launchAtLogin].checked); // a panel keeping the drawn menu sees it

    loginItem.state = LoginItemStatus::Enabled; // switched on elsewhere
    item.handlers.menuAboutToShow();            // a panel that draws the menu itself
    EXPECT_TRUE(item.entries[launchAtLogin].checked);

    // From here on the fake refuses the change with this text, so its state stays enabled.
    loginItem.failure = "cannot write autostart entry: Permission denied";
    item.choose(MenuAction::ToggleLaunchAtLogin);
    EXPECT_TRUE(item.entries[launchAtLogin].checked); // a failed toggle shows what stayed

    // The menu drawn again for a new value keeps the check mark.
    userCopies("1700000000");
    EXPECT_TRUE(item.entries[launchAtLogin].checked);
}

TEST_F(StatusItemControllerTest, LoginItemFailureIsLoggedOnceToldToTheUserAndTheMenuKeepsWorking) {
    const struct {
        LoginItemStatus before;
        const char* told;
    } cases[] = {
        {LoginItemStatus::NotRegistered, "Launch at login could not be turned on."},
        {LoginItemStatus::Enabled, "Launch at login could not be turned off."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // Both cases use the one controller and the same fakes, so what the first case recorded is
        // cleared before the second is checked.
        log.lines.clear();
        application.calls.clear();
        loginItem.state = c.before;
        loginItem.failure = "cannot write autostart entry: No space left on device";
        controller();
        item.choose(MenuAction::ToggleLaunchAtLogin);
        // Comparing the whole list, not just looking for the line, also makes sure that the
        // failure is logged once.
        EXPECT_EQ(log.lines, std::vector<std::string>{"Stamplet: launch-at-login toggle failed: "
                                                      "cannot write autostart entry: No space "
                                                      "left on device"});
        EXPECT_EQ(application.calls,
                  std::vector<std::string>{std::string("failure: ") + c.told +
                                           " | cannot write autostart entry: No space left on "
                                           "device"});
        // The message depends on the state before the attempt, "on" when it was not registered and
        // "off" when it was enabled, and a failed attempt leaves that state alone.
        EXPECT_EQ(loginItem.state, c.before);
    }
    const int menusBefore = item.menusShown;
    item.click(ClickKind::Right);
    EXPECT_EQ(item.menusShown, menusBefore + 1);
}

TEST_F(StatusItemControllerTest, SettingsCreatesOneWindowThenShowsRaisesAndActivatesIt) {
    controller();
    item.choose(MenuAction::ShowSettings);
    item.choose(MenuAction::ShowSettings);
    EXPECT_EQ(settingsWindowsMade, 1);
    // The window is shown before it is raised, on the second choice as on the first. The count
    // above shows that the second choice reuses the window.
    const std::vector<std::string> expected = {"showWindow", "raiseAndActivate", "showWindow",
                                               "raiseAndActivate"};
    EXPECT_EQ(application.calls, expected);
}

TEST_F(StatusItemControllerTest, AboutShowsTheAboutBoxAndQuitQuits) {
    controller();
    item.choose(MenuAction::ShowAbout);
    item.choose(MenuAction::Quit);
    const std::vector<std::string> expected = {"about", "quit"};
    EXPECT_EQ(application.calls, expected);
}

TEST_F(StatusItemControllerTest, AfterTheMenuALeftClickStillCopies) {
    userCopies("1700000000");
    item.click(ClickKind::Right);
    item.click(ClickKind::Left);
    EXPECT_EQ(clipboardText(), iso);
}

TEST_F(StatusItemControllerTest, CallbacksOutlivingTheControllerDoNothing) {
    userCopies("1700000000");
    item.click(ClickKind::Left);
    // The copy is taken before the reset, so the test can still call the handlers whatever happens
    // to the item's own set. It stands for a click already on its way when the controller goes.
    auto handlers = item.handlers;
    controller_.reset();
    scheduler.advance(2s); // flash end and polls
    handlers.clicked(ClickKind::Left);
    // Copied directly, since userCopies would build a new controller. The fixture still holds the
    // watcher, so it can poll with no controller left to receive the text, and the title stays as
    // it was, still the confirmation.
    clipboard.copy("1700000001");
    scheduler.advance(1s);
    EXPECT_EQ(item.title(), copied);
}

} // namespace
} // namespace stamplet
