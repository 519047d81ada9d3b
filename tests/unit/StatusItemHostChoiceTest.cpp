/*
 * Checks how StatusItemHostChoice picks where the status item lives as hosts come, go and fail.
 * The order of preference is the top bar extension, then the status notifier watcher, then the
 * tray icon. A move to a host that is present happens at once, while falling back to the tray icon
 * because hosts have vanished waits for a grace period on the manual scheduler. Each move is
 * reported through a callback, and the fixture collects these in a list.
 */
#include "core/StatusItemHostChoice.h"

#include "ManualScheduler.h"

#include <gtest/gtest.h>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;
using Host = StatusItemHost;

constexpr auto grace = 3000ms;

class StatusItemHostChoiceTest : public ::testing::Test {
protected:
    // Replaces the choice made before, so a reference from an earlier call is no longer valid
    // afterwards. The recorded switches are kept; tests that loop clear them.
    StatusItemHostChoice& choose(StatusItemHostChoice::Hosts present) {
        choice_ = std::make_unique<StatusItemHostChoice>(
            scheduler, grace, present, [this](Host host) { switches.push_back(host); });
        return *choice_;
    }

    ManualScheduler scheduler;
    std::vector<Host> switches;

private:
    std::unique_ptr<StatusItemHostChoice> choice_;
};

TEST_F(StatusItemHostChoiceTest, StartsOnTheBestHostThereWithoutASwitch) {
    struct Case {
        StatusItemHostChoice::Hosts present;
        Host expected;
    };
    // The first flag is the top bar extension, the second the watcher. The starting host is read
    // from current(), because the callback reports moves only.
    for (const Case& c :
         {Case{{true, true}, Host::TopBarExtension}, Case{{true, false}, Host::TopBarExtension},
          Case{{false, true}, Host::StatusNotifierWatcher}, Case{{false, false}, Host::TrayIcon}}) {
        switches.clear();
        EXPECT_EQ(choose(c.present).current(), c.expected);
        EXPECT_TRUE(switches.empty());
    }
}

TEST_F(StatusItemHostChoiceTest, ABetterHostIsTakenAtOnce) {
    // Empty braces mean that neither host is present, so it starts on the tray icon.
    auto& choice = choose({});
    choice.setStatusNotifierWatcherPresent(true);
    choice.setTopBarExtensionPresent(true);
    EXPECT_EQ(switches, (std::vector{Host::StatusNotifierWatcher, Host::TopBarExtension}));
    // A worse host coming or going changes nothing while the best one is there.
    choice.setStatusNotifierWatcherPresent(false);
    choice.setStatusNotifierWatcherPresent(true);
    EXPECT_EQ(switches.size(), 2u);
    // Losing the watcher while the extension holds the item must not start the grace period
    // either.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// The extension disabled while the AppIndicator extension runs: one item all the time, moved
// without a gap.
TEST_F(StatusItemHostChoiceTest, TheExtensionGoingMovesToAWatcherAtOnceAndBack) {
    auto& choice = choose({true, true});
    choice.setTopBarExtensionPresent(false);
    EXPECT_EQ(switches, (std::vector{Host::StatusNotifierWatcher}));
    choice.setTopBarExtensionPresent(true);
    EXPECT_EQ(switches, (std::vector{Host::StatusNotifierWatcher, Host::TopBarExtension}));
}

TEST_F(StatusItemHostChoiceTest, TheLastHostGoingFallsBackToTheTrayIconAfterTheGrace) {
    for (const StatusItemHostChoice::Hosts start :
         {StatusItemHostChoice::Hosts{true, false}, StatusItemHostChoice::Hosts{false, true}}) {
        switches.clear();
        auto& choice = choose(start);
        // Both setters are called for either start, so one of them reports what was already so.
        // That must neither cause a switch nor delay the fallback, which comes at exactly 3000 ms.
        choice.setTopBarExtensionPresent(false);
        choice.setStatusNotifierWatcherPresent(false);
        scheduler.advance(grace - 1ms);
        EXPECT_TRUE(switches.empty());
        scheduler.advance(1ms);
        EXPECT_EQ(switches, (std::vector{Host::TrayIcon}));
        EXPECT_EQ(choice.current(), Host::TrayIcon);
    }
}

// The shell restarting drops both of its hosts for a moment; the item stays where it was.
TEST_F(StatusItemHostChoiceTest, AHostBackWithinTheGraceKeepsTheItemWhereItWas) {
    auto& choice = choose({true, true});
    choice.setTopBarExtensionPresent(false);
    EXPECT_EQ(switches, (std::vector{Host::StatusNotifierWatcher}));
    choice.setStatusNotifierWatcherPresent(false);
    // 2000 of the 3000 ms have passed, so the return below must cancel the fallback. The ten
    // seconds after it would show a timer that had been left running.
    scheduler.advance(2000ms);
    choice.setStatusNotifierWatcherPresent(true);
    scheduler.advance(10s);
    EXPECT_EQ(switches, (std::vector{Host::StatusNotifierWatcher}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(StatusItemHostChoiceTest, AFailedHostIsLeftWithoutTheGraceAndTakenAgainWhenItReturns) {
    auto& choice = choose({false, true});
    choice.currentHostFailed();
    EXPECT_EQ(switches, (std::vector{Host::TrayIcon}));
    // The watcher was never reported as gone, yet this counts as news: the failure itself marked
    // it as absent. Otherwise the item would stay on the tray icon.
    choice.setStatusNotifierWatcherPresent(true);
    EXPECT_EQ(switches, (std::vector{Host::TrayIcon, Host::StatusNotifierWatcher}));
    // The tray icon cannot fail: it waits for a tray.
    choose({}).currentHostFailed();
    EXPECT_EQ(switches.size(), 2u);
}

} // namespace
} // namespace stamplet
