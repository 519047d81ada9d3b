/*
 * Checks when ClipboardWatcher reads the clipboard and what it hands to onChange, using a fake
 * clipboard and a clock moved by hand. A change is noticed by the half-second poll or, when the
 * fake has notifies set, at once; the watcher then reads the text and delivers the parsed epoch,
 * or nullopt for content it does not recognise. With answerLater set, a read stays open until
 * answerReads(), which lets a test slip a newer change, a stop or the watcher's destruction in
 * between. Content from before start(), the program's own writes and outdated answers must not
 * reach onChange.
 */
#include "core/ClipboardWatcher.h"

#include "FakeClipboard.h"
#include "ManualScheduler.h"

#include <gtest/gtest.h>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::FakeClipboard;
using testing::ManualScheduler;

class ClipboardWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        watcher.onChange = [this](const std::optional<ParsedEpoch>& value) {
            deliveries.push_back(value);
        };
    }

    // Moves the clock by exactly one interval, so a started watcher gets one look at the clipboard
    // per call.
    void poll() { scheduler.advance(ClipboardWatcher::pollInterval); }

    FakeClipboard clipboard;
    ManualScheduler scheduler;
    // Declared after the clipboard and the scheduler it is built from, so it is destroyed before
    // them.
    ClipboardWatcher watcher{clipboard, scheduler};
    std::vector<std::optional<ParsedEpoch>> deliveries;
};

// What the text "1700000000" parses to: that many seconds since 1970, with the sub-second flag
// off.
const ParsedEpoch seconds1700000000{1700000000.0, false};

TEST_F(ClipboardWatcherTest, ContentPresentAtStartIsNeverShown) {
    clipboard.copy("1700000000");
    watcher.start();
    poll();
    poll();
    EXPECT_TRUE(deliveries.empty());
    // The old content is not even read; start() takes it as already seen. Copying the same text
    // again below is a new change and is delivered, so the watcher goes by changes and not by
    // comparing texts.
    EXPECT_EQ(clipboard.reads(), 0);

    clipboard.copy("1700000000");
    poll();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, EachChangeIsReadAndDeliveredOnceEvenForTheSameText) {
    watcher.start();
    clipboard.copy("1700000000");
    poll();
    poll();
    clipboard.copy("1700000000");
    poll();
    // Three polls but two copies: the second poll finds no change and does not read.
    EXPECT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(clipboard.reads(), 2);
}

TEST_F(ClipboardWatcherTest, ContentWithoutTextOrUnrecognisedTextDeliversNothingRecognised) {
    watcher.start();
    clipboard.copyImage();
    poll();
    clipboard.copy("hello world");
    poll();
    // An image and an unrecognised text each produce a delivery of nullopt, which tells the
    // receiver that the earlier value no longer stands on the clipboard.
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0], std::nullopt);
    EXPECT_EQ(deliveries[1], std::nullopt);
}

TEST_F(ClipboardWatcherTest, OwnWriteIsNotDeliveredNorTheSameTextCopiedAgainLater) {
    watcher.start();
    clipboard.writePlainText("2023-11-14T22:13:20Z");
    // The mark may follow the write here because no poll runs in between. With change notices the
    // order matters, as the test of a write reported during the write shows.
    watcher.markWritten("2023-11-14T22:13:20Z");
    poll();
    EXPECT_TRUE(deliveries.empty());

    clipboard.copy("2023-11-14T22:13:20Z"); // the user copies that very text elsewhere
    poll();
    EXPECT_TRUE(deliveries.empty());

    clipboard.copy("1700000000");
    poll();
    clipboard.copy("2023-11-14T22:13:20Z"); // still remembered after other content
    poll();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, SeveralCopiesBetweenPollsReadOnlyTheLatestOnce) {
    watcher.start();
    clipboard.copy("hello");
    clipboard.copyImage();
    clipboard.copy("1700000000");
    poll();
    EXPECT_EQ(clipboard.reads(), 1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, ChangesWithNoReceiverAreConsumed) {
    // A change found while no receiver is set is used up, not saved: the receiver set later hears
    // nothing until the next copy.
    watcher.onChange = nullptr;
    watcher.start();
    clipboard.copy("1700000000");
    poll();
    watcher.onChange = [this](const std::optional<ParsedEpoch>& v) { deliveries.push_back(v); };
    poll();
    EXPECT_TRUE(deliveries.empty());
    clipboard.copy("1700000001");
    poll();
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(ClipboardWatcherTest, NothingIsDeliveredAfterStop) {
    watcher.start();
    watcher.stop();
    clipboard.copy("1700000000");
    poll();
    poll();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ClipboardWatcherTest, PollsEveryHalfSecond) {
    watcher.start();
    clipboard.copy("1700000000");
    scheduler.advance(499ms);
    EXPECT_TRUE(deliveries.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(ClipboardWatcherTest, ChangeNoticeDeliversAtOnceAndThePollFindsNothingMore) {
    clipboard.notifies = true;
    watcher.start();
    clipboard.copy("1700000000");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
    poll();
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(clipboard.reads(), 1);
}

TEST_F(ClipboardWatcherTest, OwnWriteReportedDuringTheWriteIsStillNotDelivered) {
    clipboard.notifies = true;
    watcher.start();
    // The mark has to come first here, because the notice fires inside writePlainText() and the
    // watcher reads the text before that call returns.
    watcher.markWritten("2023-11-14T22:13:20Z");
    clipboard.writePlainText("2023-11-14T22:13:20Z");
    poll();
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(ClipboardWatcherTest, LateAnswerForTheCurrentContentIsDelivered) {
    clipboard.answerLater = true;
    watcher.start();
    clipboard.copy("1700000000");
    poll();
    EXPECT_TRUE(deliveries.empty());
    clipboard.answerReads();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], seconds1700000000);
}

TEST_F(ClipboardWatcherTest, ReadOvertakenByANewerChangeIsDroppedAndTheNewContentReadOnce) {
    clipboard.answerLater = true;
    clipboard.notifies = true;
    watcher.start();
    clipboard.copy("1700000000");
    // Each notice starts its own read, so two are open when the answers come. Both would yield
    // "hello", but the first belongs to an older change and is dropped, leaving one delivery.
    clipboard.copy("hello"); // a second read starts for this content
    clipboard.answerReads(); // both answer with what is there now
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], std::nullopt);
    EXPECT_EQ(clipboard.reads(), 2);
}

TEST_F(ClipboardWatcherTest, ReadOvertakenBeforeAnyLookIsDroppedAndTheNextPollReadsAgain) {
    clipboard.answerLater = true;
    watcher.start();
    clipboard.copy("1700000000");
    poll();
    clipboard.copy("1700000060"); // no notice: only the next poll notices
    // The watcher has not noticed the second copy yet, so it must check for a newer change when
    // the answer arrives. Otherwise 1700000060 would be delivered here and again after the next
    // poll.
    clipboard.answerReads();
    EXPECT_TRUE(deliveries.empty());
    poll();
    clipboard.answerReads();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], (ParsedEpoch{1700000060.0, false}));
}

TEST_F(ClipboardWatcherTest, AnswerAfterStopIsNotDeliveredAndStopEndsTheNotices) {
    clipboard.answerLater = true;
    watcher.start();
    clipboard.copy("1700000000");
    poll();
    watcher.stop();
    clipboard.answerReads();
    EXPECT_TRUE(deliveries.empty());
    // stop() also takes the change handler off the clipboard, so a later copy cannot call into a
    // stopped watcher.
    EXPECT_FALSE(clipboard.hasChangeHandler());
}

TEST(ClipboardWatcherLifetime, TimerOutlivingTheWatcherDoesNothing) {
    FakeClipboard clipboard;
    ManualScheduler scheduler;
    auto watcher = std::make_unique<ClipboardWatcher>(clipboard, scheduler);
    watcher->start();
    clipboard.answerLater = true;
    clipboard.copy("1700000000");
    scheduler.advance(1s); // a read starts
    // At this point a timer and an unanswered read may both still lead back to the watcher.
    // Advancing the clock and answering the read afterwards must not touch the destroyed object;
    // the test passes if nothing crashes and the change handler is gone.
    watcher.reset();
    clipboard.copy("1700000001");
    scheduler.advance(1s);
    clipboard.answerReads();
    EXPECT_FALSE(clipboard.hasChangeHandler());
}

} // namespace
} // namespace stamplet
