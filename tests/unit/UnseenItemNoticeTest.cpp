#include "core/UnseenItemNotice.h"

#include "ManualScheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;

// The marker in the session's runtime folder: shared by every run of one session.
class FakeSessionMark : public SessionMark {
public:
    bool isSet() const override { return set_; }
    void set() override { set_ = true; }

private:
    bool set_ = false;
};

class CountingNotifier : public DesktopNotifier {
public:
    void notifyTrayItemUnseen() override { ++notifications; }
    int notifications = 0;
};

class UnseenItemNoticeTest : public ::testing::Test {
protected:
    // One run of the program in the session.
    std::unique_ptr<UnseenItemNotice> run() {
        auto notice = std::make_unique<UnseenItemNotice>(UnseenItemNotice::Services{
            scheduler, mark, notifier, [this](const std::string& line) { lines.push_back(line); },
            [this] { return shown; }});
        notice->placeMayHaveChanged();
        return notice;
    }

    ManualScheduler scheduler;
    FakeSessionMark mark;
    CountingNotifier notifier;
    std::vector<std::string> lines;
    bool shown = false;
};

TEST_F(UnseenItemNoticeTest, TenSecondsWithoutAPlaceNotifyOnce) {
    auto notice = run();
    scheduler.advance(UnseenItemNotice::delay - 1ms);
    EXPECT_EQ(notifier.notifications, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(notifier.notifications, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{UnseenItemNotice::logLine}));
    // Hosts that come and go later say nothing more in this run.
    shown = true;
    notice->placeMayHaveChanged();
    shown = false;
    notice->placeMayHaveChanged();
    scheduler.advance(1min);
    EXPECT_EQ(notifier.notifications, 1);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(UnseenItemNoticeTest, AHostWithinTheWaitSaysNothing) {
    // Reported by a change (a D-Bus host) or only seen when the wait is over (an XEmbed tray).
    for (const bool reported : {true, false}) {
        auto notice = run();
        scheduler.advance(9s);
        shown = true;
        if (reported)
            notice->placeMayHaveChanged();
        scheduler.advance(5s);
        EXPECT_EQ(notifier.notifications, 0);
        EXPECT_TRUE(lines.empty());
        shown = false;
    }
}

TEST_F(UnseenItemNoticeTest, TheWaitStartsAgainWhenTheItemLosesItsPlace) {
    shown = true;
    auto notice = run();
    scheduler.advance(1min);
    shown = false;
    notice->placeMayHaveChanged();
    // A second change while waiting does not restart the wait.
    scheduler.advance(5s);
    notice->placeMayHaveChanged();
    scheduler.advance(5s);
    EXPECT_EQ(notifier.notifications, 1);
}

TEST_F(UnseenItemNoticeTest, ALaterRunInTheSameSessionOnlyPrintsTheLine) {
    auto first = run();
    scheduler.advance(UnseenItemNotice::delay);
    first.reset();
    auto second = run();
    scheduler.advance(UnseenItemNotice::delay);
    EXPECT_EQ(notifier.notifications, 1);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(UnseenItemNoticeTest, NothingFiresAfterTheNoticeIsGone) {
    run().reset();
    scheduler.advance(1min);
    EXPECT_EQ(notifier.notifications, 0);
}

} // namespace
} // namespace stamplet
