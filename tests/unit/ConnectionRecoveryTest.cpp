/*
 * Checks when ConnectionRecovery tries to connect again and what it writes, with time moved by
 * hand. A test reports a loss through connectionLost, then advances the ManualScheduler; an
 * attempt due in that span calls back into the fixture, which notes the time and answers with
 * compositorAnswers. The tests then compare the noted times and lines with the expected delays, so
 * a ten-minute wait costs no real time.
 */
#include "platform/wayland/ConnectionRecovery.h"

#include "ManualScheduler.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ManualScheduler;

// A compositor that takes connections or not, and the lines the program writes.
class ConnectionRecoveryTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    bool compositorAnswers = false;
    std::vector<std::chrono::milliseconds> attempts;
    std::vector<std::string> lines;
    // Declared last because both callbacks write to members above it: those exist before recovery
    // is built and outlive it when the fixture is destroyed.
    ConnectionRecovery recovery{scheduler,
                                [this] {
                                    attempts.push_back(scheduler.now());
                                    return compositorAnswers;
                                },
                                [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ConnectionRecoveryTest, ALossIsSaidInOneLineAndTheConnectionComesBackSoon) {
    compositorAnswers = true;
    recovery.connectionLost("Broken pipe");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("Stamplet: lost the connection to the Wayland compositor"));
    EXPECT_THAT(lines[0], HasSubstr("(Broken pipe)"));
    EXPECT_TRUE(recovery.isReconnecting());

    // One millisecond short of the delay shows that the attempt does not come early; the next
    // millisecond makes it due.
    scheduler.advance(ConnectionRecovery::firstRetryDelay - 1ms);
    EXPECT_TRUE(attempts.empty());
    scheduler.advance(1ms);
    EXPECT_THAT(attempts, ElementsAre(ConnectionRecovery::firstRetryDelay));
    EXPECT_FALSE(recovery.isReconnecting());

    // Back for good: nothing more is tried or said.
    scheduler.advance(10min);
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ConnectionRecoveryTest, ACompositorGoneForGoodIsTriedQuietlyAtDoublingIntervalsUpToTheCap) {
    recovery.connectionLost("Broken pipe");
    scheduler.advance(1min);
    // Seven intervals need eight attempts; with fewer, the copy below would run past the end. A
    // minute holds eleven: at 0.25, 0.75, 1.75, 3.75, 7.75 and 15.75 s, then every 8 s up to 55.75
    // s.
    ASSERT_GE(attempts.size(), 8u);
    std::vector<std::chrono::milliseconds> intervals;
    for (std::size_t i = 1; i < attempts.size(); ++i)
        intervals.push_back(attempts[i] - attempts[i - 1]);
    EXPECT_EQ(attempts[0], 250ms);
    EXPECT_THAT(std::vector(intervals.begin(), intervals.begin() + 7),
                ElementsAre(500ms, 1s, 2s, 4s, 8s, 8s, 8s));
    EXPECT_EQ(ConnectionRecovery::longestRetryDelay, 8s);
    EXPECT_EQ(lines.size(), 1u);

    // The compositor comes back (a restart): the next attempt connects, and that is the last.
    compositorAnswers = true;
    scheduler.advance(ConnectionRecovery::longestRetryDelay);
    const auto made = attempts.size();
    scheduler.advance(10min);
    EXPECT_EQ(attempts.size(), made);
    EXPECT_FALSE(recovery.isReconnecting());
}

TEST_F(ConnectionRecoveryTest, ALossSoonAfterReconnectingIsTheSameTroubleAndBacksOffFurther) {
    // An offer that overwhelms the connection each time the compositor announces it anew: every
    // attempt connects, and the connection is lost again soon after.
    compositorAnswers = true;
    std::vector<std::chrono::milliseconds> delays;
    for (int loss = 0; loss < 7; ++loss) {
        recovery.connectionLost("Broken pipe");
        const auto lostAt = scheduler.now();
        scheduler.advance(ConnectionRecovery::longestRetryDelay);
        ASSERT_EQ(attempts.size(), static_cast<std::size_t>(loss + 1));
        delays.push_back(attempts.back() - lostAt);
        // After a delay d the connection has stood for 8 s - d plus this second when the next loss
        // comes, 8.75 s in the first round. The delays go on doubling only if settledAfter is
        // longer than that.
        scheduler.advance(1s);
    }
    EXPECT_THAT(delays, ElementsAre(250ms, 500ms, 1s, 2s, 4s, 8s, 8s));
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ConnectionRecoveryTest, ALossAfterTheConnectionSettledIsNewsAndStartsShortAgain) {
    compositorAnswers = true;
    recovery.connectionLost("Broken pipe");
    scheduler.advance(ConnectionRecovery::firstRetryDelay);
    // The connection returned at the end of the previous step, so exactly settledAfter has passed:
    // the boundary itself counts as settled.
    scheduler.advance(ConnectionRecovery::settledAfter);

    recovery.connectionLost("protocol error 1 on wl_display");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("(protocol error 1 on wl_display)"));
    const auto lostAt = scheduler.now();
    scheduler.advance(ConnectionRecovery::firstRetryDelay);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[1] - lostAt, ConnectionRecovery::firstRetryDelay);
}

TEST_F(ConnectionRecoveryTest, ALossReportedAgainWhileAnAttemptIsDueChangesNothing) {
    recovery.connectionLost("Broken pipe");
    scheduler.advance(100ms);
    // A second report must not restart the wait; that would move the attempt from 250 ms to 350
    // ms.
    recovery.connectionLost("Broken pipe");
    scheduler.advance(ConnectionRecovery::firstRetryDelay - 100ms);
    EXPECT_THAT(attempts, ElementsAre(ConnectionRecovery::firstRetryDelay));
    EXPECT_EQ(lines.size(), 1u);
    // The attempt failed, so one further attempt is waiting. Two would mean that the repeated
    // report had started a chain of its own.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

} // namespace
} // namespace stamplet
