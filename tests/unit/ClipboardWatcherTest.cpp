#include "core/ClipboardWatcher.h"

#include "FakePasteboard.h"
#include "ManualScheduler.h"

#include <gtest/gtest.h>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::FakePasteboard;
using testing::ManualScheduler;

class ClipboardWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        watcher.onChange = [this](const std::optional<ParsedEpoch>& value) {
            deliveries.push_back(value);
        };
    }

    void poll() { scheduler.advance(ClipboardWatcher::pollInterval); }

    FakePasteboard pasteboard;
    ManualScheduler scheduler;
    ClipboardWatcher watcher{pasteboard, scheduler};
    std::vector<std::optional<ParsedEpoch>> deliveries;
};

const ParsedEpoch seconds1700000000{1700000000.0, false};

TEST_F(ClipboardWatcherTest, ContentPresentAtStartIsNeverShown) {
    pasteboard.copy("1700000000");
    watcher.start();
    poll();
    poll();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(pasteboard.reads(), 0);

    pasteboard.copy("1700000000");
    poll();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, EachChangeIsReadAndDeliveredOnceEvenForTheSameText) {
    watcher.start();
    pasteboard.copy("1700000000");
    poll();
    poll();
    pasteboard.copy("1700000000");
    poll();
    EXPECT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(pasteboard.reads(), 2);
}

TEST_F(ClipboardWatcherTest, ContentWithoutTextOrUnrecognisedTextDeliversNothingRecognised) {
    watcher.start();
    pasteboard.copyImage();
    poll();
    pasteboard.copy("hello world");
    poll();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0], std::nullopt);
    EXPECT_EQ(deliveries[1], std::nullopt);
}

TEST_F(ClipboardWatcherTest, OwnWriteIsNotDeliveredNorTheSameTextCopiedAgainLater) {
    watcher.start();
    pasteboard.writePlainText("2023-11-14T22:13:20Z");
    watcher.markWritten("2023-11-14T22:13:20Z");
    poll();
    EXPECT_TRUE(deliveries.empty());

    pasteboard.copy("2023-11-14T22:13:20Z"); // the user copies that very text elsewhere
    poll();
    EXPECT_TRUE(deliveries.empty());

    pasteboard.copy("1700000000");
    poll();
    pasteboard.copy("2023-11-14T22:13:20Z"); // still remembered after other content
    poll();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, SeveralCopiesBetweenPollsReadOnlyTheLatestOnce) {
    watcher.start();
    pasteboard.copy("hello");
    pasteboard.copyImage();
    pasteboard.copy("1700000000");
    poll();
    EXPECT_EQ(pasteboard.reads(), 1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, ChangesWithNoReceiverAreConsumed) {
    watcher.onChange = nullptr;
    watcher.start();
    pasteboard.copy("1700000000");
    poll();
    watcher.onChange = [this](const std::optional<ParsedEpoch>& v) { deliveries.push_back(v); };
    poll();
    EXPECT_TRUE(deliveries.empty());
    pasteboard.copy("1700000001");
    poll();
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(ClipboardWatcherTest, NothingIsDeliveredAfterStop) {
    watcher.start();
    watcher.stop();
    pasteboard.copy("1700000000");
    poll();
    poll();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ClipboardWatcherTest, PollsEveryHalfSecond) {
    watcher.start();
    pasteboard.copy("1700000000");
    scheduler.advance(499ms);
    EXPECT_TRUE(deliveries.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST(ClipboardWatcherLifetime, TimerOutlivingTheWatcherDoesNothing) {
    FakePasteboard pasteboard;
    ManualScheduler scheduler;
    auto watcher = std::make_unique<ClipboardWatcher>(pasteboard, scheduler);
    watcher->start();
    watcher.reset();
    pasteboard.copy("1700000000");
    scheduler.advance(1s);
    SUCCEED();
}

} // namespace
} // namespace stamplet
