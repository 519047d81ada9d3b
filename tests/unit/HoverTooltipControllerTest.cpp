/*
 * Drives HoverTooltipController against fakes of the mouse, the selection, the pointer and the
 * panel, with a manual scheduler in place of real time. A test sends presses, releases and
 * selection changes through the fakes, moves the clock with advance(), then reads PanelLog to see
 * what was shown, where, and whether it is still visible. The fixture holds the fakes and builds
 * the controller on them, and derived fixtures rebuild it under other TooltipSessionRules or make
 * the pointer answer late. The order of events within a test matters as much as the times, because
 * a selection is tied to the press or change before it.
 */
#include "core/HoverTooltipController.h"

#include "ManualScheduler.h"
#include "core/IsoText.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;

class FakeMouseMonitor : public MouseMonitor {
public:
    // Tokens count up and are not reused after a removal, so a stale token cannot remove a later
    // monitor. A refused kind returns nullopt without using up a token or raising `installed`.
    std::optional<Token> addMonitor(MouseEventKind kind, std::function<void()> handler) override {
        if (refuse == kind)
            return std::nullopt;
        const Token token = nextToken++;
        monitors[token] = Monitor{kind, std::move(handler)};
        ++installed;
        return token;
    }
    void removeMonitor(Token token) override { monitors.erase(token); }

    // Delivers one event to every matching monitor, as the platform would.
    void deliver(MouseEventKind kind) {
        // The matching handlers are copied out before any is called, so a handler that adds or
        // removes monitors cannot invalidate the iteration over the map.
        std::vector<std::function<void()>> handlers;
        for (const auto& [token, monitor] : monitors) {
            if (monitor.kind == kind)
                handlers.push_back(monitor.handler);
        }
        for (const auto& handler : handlers)
            handler();
    }
    void press() { deliver(MouseEventKind::LeftDown); }
    void release() { deliver(MouseEventKind::LeftUp); }

    struct Monitor {
        MouseEventKind kind;
        std::function<void()> handler;
    };
    std::map<Token, Monitor> monitors;
    std::optional<MouseEventKind> refuse;
    // Counts successful installations and never goes down, unlike monitors.size(), so it reveals a
    // monitor installed twice even if one was removed in between.
    int installed = 0;
    Token nextToken = 1;
};

// Reads answer at once unless `answerLater` is set; then `answerReads` answers them with the
// selection of that moment, as an owner that takes its time would.
class FakeSelection : public SelectionReader {
public:
    // `reads` goes up before the answer, so it counts requests, including those still waiting in
    // `pending`. Without `answerLater` the handler runs inside this call.
    void readSelectedText(TextHandler handler) override {
        ++reads;
        if (answerLater)
            pending.push_back(std::move(handler));
        else
            handler(text);
    }
    void setChangeHandler(std::function<void()> handler) override { onChange = std::move(handler); }

    // Another application takes the selection with new text.
    void select(std::string newText) {
        // The text is stored before the notification, because the controller may read the
        // selection from within onChange and must then get the new text. The handler is tested
        // first since calling an empty std::function throws.
        text = std::move(newText);
        if (onChange)
            onChange();
    }

    void answerReads() {
        // The queue is moved out before the handlers run, so a handler that asks for another read
        // adds to `pending` instead of growing the vector being walked. clear() puts the
        // moved-from vector into a known empty state.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& handler : waiting)
            handler(text);
    }

    // Holds nullopt until the first select(), which is different from a selection that is an empty
    // string.
    std::optional<std::string> text;
    std::function<void()> onChange;
    std::vector<TextHandler> pending;
    bool answerLater = false;
    int reads = 0;
};

// Answers at once, or, with `answerAfter` set, that long later through the scheduler, as a
// compositor that is asked would; the answer is the position of that moment, or nothing when
// `known` is false then.
class FakePointer : public PointerLocator {
public:
    explicit FakePointer(Scheduler& scheduler) : scheduler_(scheduler) {}

    void locate(Handler handler) override {
        ++asked;
        if (!answerAfter) {
            answer(handler);
            return;
        }
        // The task keeps `this`, so the fake has to be alive when the clock reaches the answer.
        // The captured handler is const inside the lambda, which is why answer() takes it by const
        // reference.
        scheduler_.runAfter(*answerAfter,
                            [this, handler = std::move(handler)] { answer(handler); });
    }

    ScreenPoint where{500, 300};
    bool known = true;
    std::optional<std::chrono::milliseconds> answerAfter;
    int asked = 0;

private:
    void answer(const Handler& handler) const {
        handler(known ? std::optional<ScreenPoint>(where) : std::nullopt);
    }

    Scheduler& scheduler_;
};

// What the panel was asked to do; it outlives the panel, which the controller owns.
struct PanelLog {
    bool visible = false;
    std::vector<std::pair<std::string, ScreenPoint>> shows;
    int hides = 0;
};

// Writes into a shared PanelLog, so a test can still check shows and hides after
// controller.reset() has destroyed the panel along with its owner.
class FakePanel : public TooltipPanel {
public:
    explicit FakePanel(std::shared_ptr<PanelLog> log) : log_(std::move(log)) {}
    void show(const std::string& text, ScreenPoint cursor) override {
        log_->visible = true;
        log_->shows.emplace_back(text, cursor);
    }
    void hide() override {
        ++log_->hides;
        log_->visible = false;
    }

private:
    std::shared_ptr<PanelLog> log_;
};

class HoverTooltipControllerTest : public ::testing::Test {
protected:
    HoverTooltipControllerTest() { makeController(); }

    // May be called again to change the rules. The new controller is built before the assignment
    // destroys the old one, so start() must come after this call: whatever the old one tidies away
    // in the shared fakes is then gone before the new one installs its own. The enabled switch is
    // passed as a lambda, so a test can flip `enabled` at any time.
    void makeController(TooltipSessionRules rules = TooltipSessionRules::x11()) {
        controller = std::make_unique<HoverTooltipController>(
            HoverTooltipController::Services{mouse, selection, pointer, scheduler,
                                             [this] { return enabled; }, rules},
            std::make_unique<FakePanel>(panel));
    }

    // A drag that selects `text`; the application announces it `delay` after the release.
    void dragSelect(const std::string& text, std::chrono::milliseconds delay = 10ms) {
        mouse.press();
        mouse.release();
        // With the default 10 ms the change lands before the 30 ms read, so a following
        // advance(30ms) ends 40 ms after the release with the pill already shown. A delay over 30
        // ms makes the change arrive after the task has looked.
        scheduler.advance(delay);
        selection.select(text);
    }

    testing::ManualScheduler scheduler;
    FakeMouseMonitor mouse;
    FakeSelection selection;
    FakePointer pointer{scheduler};
    bool enabled = true;
    std::shared_ptr<PanelLog> panel = std::make_shared<PanelLog>();
    // Declared last so that it is destroyed first: the controller still uses the scheduler and the
    // fakes while it shuts down.
    std::unique_ptr<HoverTooltipController> controller;
};

TEST_F(HoverTooltipControllerTest, StartInstallsAPressAndAReleaseMonitor) {
    controller->start();
    ASSERT_EQ(mouse.monitors.size(), 2u);
    int ups = 0;
    for (const auto& [token, monitor] : mouse.monitors)
        ups += monitor.kind == MouseEventKind::LeftUp ? 1 : 0;
    EXPECT_EQ(ups, 1);
}

TEST_F(HoverTooltipControllerTest, IdleUntilStarted) {
    // Before start() no monitor and no change handler are installed, so the whole gesture reaches
    // nobody.
    dragSelect("1700000123");
    scheduler.advance(1s);
    EXPECT_EQ(selection.reads, 0);
    EXPECT_TRUE(panel->shows.empty());
}

TEST_F(HoverTooltipControllerTest, ReleaseSchedulesTheTaskThatShowsTheTimestamp) {
    controller->start();
    mouse.press();
    selection.select("1700000123"); // an application that selects while dragging
    mouse.release();
    // The one pending task comes from the release; the press and the change during the drag leave
    // nothing waiting in the scheduler.
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    scheduler.advance(29ms);
    EXPECT_TRUE(panel->shows.empty()) << "the selection is read only after 30 ms";
    pointer.where = {640, 410}; // the pointer moved after the release
    scheduler.advance(1ms);
    ASSERT_EQ(panel->shows.size(), 1u);
    // 1700000000 is 22:13:20 UTC on that day, and 123 seconds more make 22:15:23.
    EXPECT_EQ(panel->shows[0].first, "2023-11-14T22:15:23Z");
    EXPECT_EQ(panel->shows[0].second, (ScreenPoint{640, 410}));
}

// The pill shows the value as the settings' zone shows it, asked at each show.
TEST_F(HoverTooltipControllerTest, ThePillsTextIsAskedForAtEveryShow) {
    int asked = 0;
    std::string zoneName = "A";
    controller = std::make_unique<HoverTooltipController>(
        HoverTooltipController::Services{mouse, selection, pointer, scheduler,
                                         [this] { return enabled; }, TooltipSessionRules::x11(),
                                         [&](const ParsedEpoch& value) {
                                             ++asked;
                                             return isoString(value) + " in " + zoneName;
                                         }},
        std::make_unique<FakePanel>(panel));
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(1s);
    ASSERT_FALSE(panel->shows.empty());
    EXPECT_EQ(panel->shows.back().first, "2023-11-14T22:15:23Z in A");
    zoneName = "B";
    // The same text is selected again, yet it counts as a new selection because the change follows
    // a new press. Only the zone name differs, so a text kept from the first show would still end
    // in "A".
    dragSelect("1700000123");
    scheduler.advance(1s);
    EXPECT_EQ(panel->shows.back().first, "2023-11-14T22:15:23Z in B");
    const auto shows = panel->shows.size();
    // Compares with the number of shows instead of a fixed figure: one request for text per show,
    // and none besides.
    EXPECT_EQ(asked, static_cast<int>(shows));
    dragSelect("not a timestamp");
    scheduler.advance(1s);
    EXPECT_EQ(asked, static_cast<int>(shows)); // never for what is no timestamp
}

TEST_F(HoverTooltipControllerTest, LateAnswerToTheReadShowsTheTimestampAtThePointerThen) {
    controller->start();
    selection.answerLater = true;
    dragSelect("1700000123");
    scheduler.advance(30ms);
    EXPECT_TRUE(panel->shows.empty());
    // The pointer moves between the read and its answer. The pill appears at the new place, so the
    // position is asked for once the text is there, not when the read starts.
    pointer.where = {70, 80};
    selection.answerReads();
    ASSERT_EQ(panel->shows.size(), 1u);
    EXPECT_EQ(panel->shows[0].second, (ScreenPoint{70, 80}));
}

TEST_F(HoverTooltipControllerTest, AnswerAfterANewPressOrAStopShowsNothing) {
    controller->start();
    selection.answerLater = true;
    dragSelect("1700000123");
    scheduler.advance(30ms);
    // This press overtakes the read that is still waiting. Its answer has to be dropped, since the
    // press that would have hidden the pill has already passed.
    mouse.press();
    selection.answerReads();
    EXPECT_TRUE(panel->shows.empty()) << "no later press would hide it";

    // Second half: the release completes the new gesture, its read is queued at 30 ms, and stop()
    // comes before the answer.
    mouse.release();
    selection.select("1700000124");
    scheduler.advance(30ms);
    controller->stop();
    selection.answerReads();
    EXPECT_TRUE(panel->shows.empty());
}

TEST_F(HoverTooltipControllerTest, AnswerAfterTheControllerIsGoneDoesNothing) {
    controller->start();
    selection.answerLater = true;
    dragSelect("1700000123");
    scheduler.advance(30ms);
    // The read's handler is still held by the fake selection, so it outlives the controller and
    // must notice that when called.
    controller.reset();
    selection.answerReads();
    EXPECT_TRUE(panel->shows.empty());
}

TEST_F(HoverTooltipControllerTest, EachReleaseGetsItsOwnTask) {
    controller->start();
    mouse.press();
    selection.select("1700000123");
    mouse.release();
    scheduler.advance(10ms);
    // A second release without a press in between. The tasks fall due 30 ms and 40 ms after the
    // first release, and both show the pill because the change is still newer than the last press.
    mouse.release();
    EXPECT_EQ(scheduler.pendingCount(), 2u);
    scheduler.advance(100ms);
    EXPECT_EQ(panel->shows.size(), 2u);
}

TEST_F(HoverTooltipControllerTest, TrimmedSelectionsAreRecognised) {
    controller->start();
    for (const std::string text :
         {"  1700000123 ", "1700000123\n", "\t\u00a01700000123\u3000\r\n"}) {
        dragSelect(text);
        scheduler.advance(30ms);
    }
    ASSERT_EQ(panel->shows.size(), 3u);
    for (const auto& [text, where] : panel->shows)
        EXPECT_EQ(text, "2023-11-14T22:15:23Z");
}

TEST_F(HoverTooltipControllerTest, NothingShowsForShortOrUnrecognisedSelections) {
    controller->start();
    // In the last entry the \x80 escape ends by itself, because the g after it is no hex digit.
    const std::vector<std::string> refused = {
        "170000012",            // nine digits
        "   170000012   \n",    // nine digits once trimmed
        "",                     // empty selection
        "the quick brown fox",  // ordinary text
        "\xff\xfe\x80garbage!", // not UTF-8 at all
    };
    for (const auto& text : refused) {
        dragSelect(text);
        // Together with the 10 ms in dragSelect this reaches 310 ms after the release, past the
        // time in which a late change is still accepted, so nothing of one text is left over for
        // the next.
        scheduler.advance(300ms);
    }
    EXPECT_TRUE(panel->shows.empty());
}

TEST_F(HoverTooltipControllerTest, EnabledSwitchIsCheckedAtEveryShow) {
    controller->start();
    enabled = false;
    dragSelect("1700000123");
    scheduler.advance(300ms);
    EXPECT_TRUE(panel->shows.empty());
    // The switch is checked before the selection is asked for, so while it is off the user's text
    // is not read at all.
    EXPECT_EQ(selection.reads, 0);

    enabled = true;
    dragSelect("1700000124");
    scheduler.advance(30ms);
    EXPECT_EQ(panel->shows.size(), 1u);

    // Switched off while shown: the next press still hides it.
    enabled = false;
    mouse.press();
    EXPECT_FALSE(panel->visible);
}

TEST_F(HoverTooltipControllerTest, PressAnywhereHidesTheTooltip) {
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    ASSERT_TRUE(panel->visible);
    mouse.press();
    EXPECT_FALSE(panel->visible);
}

TEST_F(HoverTooltipControllerTest, StartTwiceInstallsTheMonitorsOnce) {
    controller->start();
    controller->start();
    EXPECT_EQ(mouse.installed, 2);
    dragSelect("1700000123");
    scheduler.advance(30ms);
    EXPECT_EQ(panel->shows.size(), 1u) << "one release, one task";
}

TEST_F(HoverTooltipControllerTest, StartTwiceWithARefusedMonitorStillInstallsOnce) {
    // With the release monitor refused, start() is left with the press monitor alone. The second
    // start() must not take this half-installed state for a stopped one and add another press
    // monitor.
    mouse.refuse = MouseEventKind::LeftUp;
    controller->start();
    controller->start();
    EXPECT_EQ(mouse.installed, 1);
}

TEST_F(HoverTooltipControllerTest, StopRemovesEverythingAndHides) {
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    ASSERT_TRUE(panel->visible);

    controller->stop();
    EXPECT_TRUE(mouse.monitors.empty());
    EXPECT_FALSE(panel->visible);
    // An empty std::function converts to false, so this checks that stop() took the change handler
    // back out.
    EXPECT_FALSE(selection.onChange) << "the selection is no longer followed";
    dragSelect("1700000124");
    scheduler.advance(1s);
    EXPECT_EQ(panel->shows.size(), 1u);
}

TEST_F(HoverTooltipControllerTest, StopThenStartWorksAgain) {
    controller->start();
    controller->stop();
    controller->start();
    // Checks the monitors present now; `installed` would be 4 here, two for each start.
    EXPECT_EQ(mouse.monitors.size(), 2u);
    dragSelect("1700000123");
    scheduler.advance(30ms);
    EXPECT_EQ(panel->shows.size(), 1u);
}

TEST_F(HoverTooltipControllerTest, TaskPendingAfterStopShowsNothing) {
    controller->start();
    mouse.press();
    selection.select("1700000123");
    mouse.release();
    // The task was scheduled before stop() and the clock passes its time afterwards. It must give
    // up before reading, as the zero reads show.
    controller->stop();
    scheduler.advance(1s);
    EXPECT_EQ(selection.reads, 0);
    EXPECT_FALSE(panel->visible) << "nothing would hide it any more";
}

TEST_F(HoverTooltipControllerTest, TaskPendingAfterTheControllerIsGoneDoesNothing) {
    controller->start();
    mouse.press();
    selection.select("1700000123");
    mouse.release();
    // Taken after the press, because a press may itself call hide(). The difference then counts
    // the hides of the destruction alone.
    const auto hidesBefore = panel->hides;
    controller.reset();
    scheduler.advance(1s);
    EXPECT_EQ(selection.reads, 0);
    EXPECT_TRUE(panel->shows.empty());
    EXPECT_EQ(panel->hides, hidesBefore + 1) << "destruction stops and hides once";
}

// The selection counts only when it changed after the last left mouse-down.
TEST_F(HoverTooltipControllerTest, PlainClickDoesNotBringBackAnOldSelection) {
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    ASSERT_EQ(panel->shows.size(), 1u);

    mouse.press();
    mouse.release();
    // The release does start a task, but nothing has changed since the press. One second covers
    // both its look at 30 ms and its wait for a late change, so neither brings the old text back.
    scheduler.advance(1s);
    EXPECT_EQ(panel->shows.size(), 1u);
    EXPECT_FALSE(panel->visible);
}

TEST_F(HoverTooltipControllerTest, ChangeBeforeThePressDoesNotCount) {
    controller->start();
    // Change, press and release all happen at the same scheduler time, so their order alone
    // decides. With the change after the press, as in
    // ReleaseSchedulesTheTaskThatShowsTheTimestamp, the pill does show.
    selection.select("1700000123");
    mouse.press();
    mouse.release();
    scheduler.advance(1s);
    EXPECT_TRUE(panel->shows.empty());
}

struct LateChangeCase {
    const char* name;
    std::chrono::milliseconds changeAfterRelease;
    bool shown;
};

class LateSelectionChangeTest : public HoverTooltipControllerTest,
                                public ::testing::WithParamInterface<LateChangeCase> {};

TEST_P(LateSelectionChangeTest, ChangeAfterTheTaskIsShownWithinTheWindow) {
    controller->start();
    // For delays over 30 ms the clock passes the task's look inside dragSelect, so the change
    // meets a task that is already waiting.
    dragSelect("1700000123", GetParam().changeAfterRelease);
    scheduler.advance(1s);
    EXPECT_EQ(panel->shows.size(), GetParam().shown ? 1u : 0u);
}

// The task looks at 30 ms and then waits for a change. The last two cases, 279 ms and 281 ms after
// the release, bracket the end of that wait at 280 ms from both sides without testing the exact
// tie.
INSTANTIATE_TEST_SUITE_P(Timing, LateSelectionChangeTest,
                         ::testing::Values(LateChangeCase{"BeforeTheTask", 5ms, true},
                                           LateChangeCase{"RightAfterTheTask", 31ms, true},
                                           LateChangeCase{"SlowApplication", 120ms, true},
                                           LateChangeCase{"LastMomentOfTheWindow", 30ms + 249ms,
                                                          true},
                                           LateChangeCase{"AfterTheWindow", 30ms + 251ms, false}),
                         [](const ::testing::TestParamInfo<LateChangeCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so the case names are written as
                             // single words.
                             return std::string(param.param.name);
                         });

TEST_F(HoverTooltipControllerTest, LateChangeAfterANewPressIsIgnored) {
    controller->start();
    mouse.press();
    mouse.release();
    scheduler.advance(40ms); // the task has looked and waits
    // The new press ends the first task's wait, which would otherwise run until 280 ms after its
    // release and show the pill while the button is still down.
    mouse.press();
    selection.select("1700000123"); // belongs to the new press, whose release is still to come
    EXPECT_TRUE(panel->shows.empty());
    mouse.release();
    scheduler.advance(30ms);
    EXPECT_EQ(panel->shows.size(), 1u) << "shown for the gesture it belongs to";
}

TEST_F(HoverTooltipControllerTest, LateChangeReadsThePointerWhenItLands) {
    controller->start();
    mouse.press();
    mouse.release();
    scheduler.advance(50ms);
    pointer.where = {12, 34};
    // No clock step follows: once the task is waiting, the change itself leads to the read, the
    // pointer request and the show within this call.
    selection.select("1700000123");
    ASSERT_EQ(panel->shows.size(), 1u);
    EXPECT_EQ(panel->shows[0].second, (ScreenPoint{12, 34}));
}

TEST_F(HoverTooltipControllerTest, LateChangeRespectsTheEnabledSwitch) {
    controller->start();
    mouse.press();
    mouse.release();
    scheduler.advance(50ms);
    // Switched off after the task has looked, so the switch has to be asked again when the late
    // change arrives.
    enabled = false;
    selection.select("1700000123");
    EXPECT_TRUE(panel->shows.empty());
}

// A Wayland session that shows no button: a selection that settled is the trigger, and the pill
// goes at the next change of the selection or by itself.
class SettledSelectionTest : public HoverTooltipControllerTest {
protected:
    // The base constructor has already built a controller with the X11 rules. It was never
    // started, and it is replaced here before this one starts, so tests on this fixture do not
    // call start() themselves.
    SettledSelectionTest() {
        makeController(TooltipSessionRules::waylandWithoutButtons());
        controller->start();
    }
    void selectAndSettle(const std::string& text) {
        selection.select(text);
        scheduler.advance(SelectionSettle::settleDelay);
    }
};

TEST_F(SettledSelectionTest, ASettledTimestampShowsAtThePointer) {
    EXPECT_EQ(mouse.monitors.size(), 1u) << "no release to wait for; presses still hide";
    selection.select("1700000000");
    // Stops 1 ms short of the delay to show that nothing is read early; the pointer then moves,
    // and the last millisecond triggers read and show at the new place.
    scheduler.advance(SelectionSettle::settleDelay - 1ms);
    EXPECT_EQ(selection.reads, 0);
    pointer.where = {320, 240};
    scheduler.advance(1ms);
    ASSERT_EQ(panel->shows.size(), 1u);
    EXPECT_EQ(panel->shows[0].first, "2023-11-14T22:13:20Z");
    EXPECT_EQ(panel->shows[0].second, (ScreenPoint{320, 240}));
}

TEST_F(SettledSelectionTest, ADragThatUpdatesTheSelectionShowsOnceForItsEnd) {
    for (const std::string text : {"1", "17000", "1700000", "1700000000"}) {
        selection.select(text);
        // Each change has to come before the previous one settles, so 16 ms must stay below
        // settleDelay. The shorter texts would show nothing in any case, so it is the single read
        // that proves each change restarts the wait.
        scheduler.advance(16ms);
    }
    scheduler.advance(SelectionSettle::settleDelay);
    EXPECT_EQ(selection.reads, 1);
    ASSERT_EQ(panel->shows.size(), 1u);
    EXPECT_EQ(panel->shows[0].first, "2023-11-14T22:13:20Z");
}

TEST_F(SettledSelectionTest, ProseOrASwitchedOffTooltipShowsNothing) {
    selectAndSettle("the quick brown fox jumps");
    enabled = false;
    selectAndSettle("1700000000");
    EXPECT_TRUE(panel->shows.empty());
    EXPECT_EQ(selection.reads, 1) << "switched off, the selection is not even read";
}

TEST_F(SettledSelectionTest, ThePillNeverSticks) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"the timeout", [&] { scheduler.advance(TooltipSessionRules::unseenPressTimeout); }},
        {"the next selection change", [&] { selection.select("more prose"); }},
        {"a press that can be seen", [&] { mouse.press(); }},
    };
    for (const auto& [what, act] : cases) {
        selectAndSettle("1700000000");
        ASSERT_TRUE(panel->visible) << what;
        // Leaves settleDelay plus 1 ms before the timeout is due. The selection change and the
        // press do not move the clock, so in those cases the pill goes because of them and not by
        // the timeout.
        scheduler.advance(TooltipSessionRules::unseenPressTimeout - 1ms -
                          SelectionSettle::settleDelay);
        ASSERT_TRUE(panel->visible) << what;
        act();
        EXPECT_FALSE(panel->visible) << what;
        scheduler.advance(1s);
        EXPECT_FALSE(panel->visible) << what << ": nothing brings it back";
    }
}

TEST_F(SettledSelectionTest, TheTimeoutCountsFromTheLatestShow) {
    selectAndSettle("1700000000");
    scheduler.advance(3s);
    selectAndSettle("1700000001");
    // A timer left over from the first show would fire 3 s plus settleDelay before this one is
    // due, so each show has to replace the earlier timeout.
    scheduler.advance(TooltipSessionRules::unseenPressTimeout - 1ms);
    EXPECT_TRUE(panel->visible);
    scheduler.advance(1ms);
    EXPECT_FALSE(panel->visible);
}

TEST_F(SettledSelectionTest, AnAnswerOvertakenByANewerSelectionShowsNothing) {
    selection.answerLater = true;
    selectAndSettle("1700000000");
    selection.select("plain words"); // the owner answers only after this change
    selection.answerReads();
    EXPECT_TRUE(panel->shows.empty());
    // The newer selection now settles and queues a read of its own, which the second answerReads()
    // answers with ordinary text.
    scheduler.advance(SelectionSettle::settleDelay);
    selection.answerReads();
    EXPECT_TRUE(panel->shows.empty());
}

TEST_F(SettledSelectionTest, StopForgetsAPendingSettleAndHides) {
    selectAndSettle("1700000000");
    // This change hides the first pill and starts a new wait. stop() has to cancel that wait, so
    // the count stays at the one earlier show.
    selection.select("1700000001");
    controller->stop();
    scheduler.advance(1min);
    EXPECT_EQ(panel->shows.size(), 1u);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// Where the compositor has to be asked for the pointer, the pill waits for its answer.
class LateLocatorTest : public SettledSelectionTest {
protected:
    // Takes effect although the controller is already built and started, because the fake looks at
    // `answerAfter` on every locate().
    LateLocatorTest() { pointer.answerAfter = 20ms; }
};

TEST_F(LateLocatorTest, ThePillShowsWhereThePointerIsWhenTheAnswerComes) {
    selectAndSettle("1700000000");
    EXPECT_EQ(pointer.asked, 1);
    EXPECT_TRUE(panel->shows.empty());
    pointer.where = {90, 45};
    scheduler.advance(20ms);
    ASSERT_EQ(panel->shows.size(), 1u);
    EXPECT_EQ(panel->shows[0].second, (ScreenPoint{90, 45}));
    // The show came 20 ms after the pointer was asked. A timeout counted from the request would
    // already have hidden the pill here.
    scheduler.advance(TooltipSessionRules::unseenPressTimeout - 1ms);
    EXPECT_TRUE(panel->visible) << "the timeout counts from the show";
    scheduler.advance(1ms);
    EXPECT_FALSE(panel->visible);
}

TEST_F(LateLocatorTest, WhatHidesThePillMeanwhileDropsIt) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"a press", [&] { mouse.press(); }},
        {"a selection change", [&] { selection.select("1700000001"); }},
        {"a stop", [&] { controller->stop(); }},
        {"the controller going", [&] { controller.reset(); }},
    };
    for (const auto& [what, act] : cases) {
        // Each case needs a fresh controller, since two of them stop or destroy it. `shows` and
        // `asked` live outside the controller and carry over, hence the clear() and the comparison
        // with askedBefore.
        makeController(TooltipSessionRules::waylandWithoutButtons());
        controller->start();
        panel->shows.clear();
        const int askedBefore = pointer.asked;
        selectAndSettle("1700000000");
        ASSERT_EQ(pointer.asked, askedBefore + 1) << what;
        act();
        // The pointer's answer arrives now, in the last case for a controller that no longer
        // exists. The newly selected 1700000001 cannot show yet, as it needs settleDelay and
        // another 20 ms for its own position.
        scheduler.advance(20ms);
        EXPECT_TRUE(panel->shows.empty()) << what;
        EXPECT_FALSE(panel->visible) << what;
    }
}

TEST_F(LateLocatorTest, NoPositionNoPill) {
    pointer.known = false;
    selectAndSettle("1700000000");
    scheduler.advance(20ms);
    EXPECT_TRUE(panel->shows.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no timeout for a pill that was not shown";

    pointer.known = true;
    selectAndSettle("1700000001");
    scheduler.advance(20ms);
    EXPECT_EQ(panel->shows.size(), 1u) << "the next selection asks again";
}

// A Wayland session that reports every press and release (GNOME with the extension): the X11
// rules, and a change of the selection also hides the pill.
TEST_F(HoverTooltipControllerTest, WithButtonsASelectionChangeHidesButNoTimeoutDoes) {
    makeController(TooltipSessionRules::waylandWithButtons());
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    ASSERT_TRUE(panel->visible);
    // Far longer than any wait in the other tests, so a timeout set by mistake under these rules
    // would have hidden the pill.
    scheduler.advance(10min);
    EXPECT_TRUE(panel->visible) << "a press will come";
    selection.select("something else");
    EXPECT_FALSE(panel->visible);
}

// Buttons seen only over X11 windows: a release there still shows the pill, which goes by itself,
// since the next press may come in a native window that reports nothing.
TEST_F(HoverTooltipControllerTest, ThroughXwaylandThePillGoesByItself) {
    makeController(TooltipSessionRules::waylandThroughXwayland());
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    ASSERT_TRUE(panel->visible);
    // The pill appeared 30 ms after the release and the clock stands at 40 ms, so this step ends
    // 10 ms past the timeout.
    scheduler.advance(TooltipSessionRules::unseenPressTimeout);
    EXPECT_FALSE(panel->visible);
}

TEST_F(HoverTooltipControllerTest, OnX11ASelectionChangeLeavesThePillAlone) {
    controller->start();
    dragSelect("1700000123");
    scheduler.advance(30ms);
    // Uses the X11 rules that the fixture sets by default. No press comes before this change, so
    // the pill of the last gesture stays up.
    selection.select("something else");
    EXPECT_TRUE(panel->visible);
}

} // namespace
} // namespace stamplet
