/*
 * Drives a debounce with time moved by hand: a reported change starts a wait, a further change
 * starts it over, and the handler runs once the full delay has passed in quiet. In the tests the
 * handler raises a counter, so each test reads off how many settled selections were reported.
 */
#include "core/SelectionSettle.h"

#include "ManualScheduler.h"

#include <gtest/gtest.h>
#include <memory>

namespace stamplet {
namespace {

using namespace std::chrono_literals;

class SelectionSettleTest : public ::testing::Test {
protected:
    testing::ManualScheduler scheduler;
    int settled = 0;
    // Declared last so that it is destroyed first, while the scheduler it uses and the counter its
    // handler raises still exist.
    std::unique_ptr<SelectionSettle> settle =
        std::make_unique<SelectionSettle>(scheduler, [this] { ++settled; });
};

TEST_F(SelectionSettleTest, OneChangeCountsOnceQuietForTheDelay) {
    settle->selectionChanged();
    scheduler.advance(SelectionSettle::settleDelay - 1ms);
    EXPECT_EQ(settled, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(settle->isWaiting());
    scheduler.advance(10s);
    EXPECT_EQ(settled, 1) << "reported once, not again";
}

TEST_F(SelectionSettleTest, ADragCountsOnceAfterItsLastChange) {
    // The selection follows the pointer every 16 ms for half a second.
    for (int frame = 0; frame < 30; ++frame) {
        settle->selectionChanged();
        scheduler.advance(16ms);
    }
    EXPECT_EQ(settled, 0);
    // The loop already let 16 ms pass after the last change, so the delay less those 16 ms
    // completes it exactly.
    scheduler.advance(SelectionSettle::settleDelay - 16ms);
    EXPECT_EQ(settled, 1);
}

TEST_F(SelectionSettleTest, ADragPausedLongerThanTheDelayCountsAtThePauseToo) {
    settle->selectionChanged();
    scheduler.advance(SelectionSettle::settleDelay);
    settle->selectionChanged();
    scheduler.advance(SelectionSettle::settleDelay);
    EXPECT_EQ(settled, 2);
}

TEST_F(SelectionSettleTest, CancelForgetsThePendingWait) {
    settle->selectionChanged();
    settle->cancel();
    scheduler.advance(1s);
    EXPECT_EQ(settled, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SelectionSettleTest, AChangeReportedFromTheHandlerStartsANewWait) {
    // The lambda looks up settle when it runs and so reaches the new object. It reports a change
    // on its first run alone; otherwise each wait would start another.
    settle = std::make_unique<SelectionSettle>(scheduler, [this] {
        if (++settled == 1)
            settle->selectionChanged();
    });
    settle->selectionChanged();
    scheduler.advance(SelectionSettle::settleDelay);
    EXPECT_TRUE(settle->isWaiting());
    scheduler.advance(SelectionSettle::settleDelay);
    EXPECT_EQ(settled, 2);
}

TEST_F(SelectionSettleTest, NothingRunsOnceTheSettleObjectIsGone) {
    settle->selectionChanged();
    settle.reset();
    scheduler.advance(1s);
    EXPECT_EQ(settled, 0);
}

} // namespace
} // namespace stamplet
