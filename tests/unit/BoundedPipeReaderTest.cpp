/*
 * Drives BoundedPipeReader over a real pipe, with the event loop and the clock turned by hand. A
 * test writes to the pipe, runLoop() dispatches the reads that are ready, and scheduler.advance()
 * brings the deadline closer; the reader's one answer then lands in results. A text means the
 * writer closed its end within the limit and the deadline, while nullopt means the reader gave up.
 * Most tests then check what is left behind: a closed read end, no watch or no pending timer.
 */
#include "platform/wayland/BoundedPipeReader.h"

#include "ManualScheduler.h"
#include "PollingFileDescriptorMonitor.h"
#include "TestPipe.h"
#include "core/ports/TextLimits.h"
#include "platform/wayland/PipeWriter.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;
using testing::PollingFileDescriptorMonitor;
using testing::TestPipe;

constexpr std::size_t kLimit = kMaxReadableTextBytes;
constexpr auto kDeadline = kTextReadDeadline;

class BoundedPipeReaderTest : public ::testing::Test {
protected:
    // Some tests write to a pipe whose read end is closed on purpose. Under the default SIGPIPE
    // action such a write would kill the test process instead of failing with an error that can be
    // checked.
    void SetUp() override { PipeWriter::ignoreBrokenPipeSignal(); }

    ManualScheduler scheduler;
    PollingFileDescriptorMonitor monitor;
    TestPipe pipe;
    std::vector<std::optional<std::string>> results;

    std::unique_ptr<BoundedPipeReader> startReader() { return startReader(pipe); }
    // The reader takes over the read end, so the TestPipe keeps just the writing side and a later
    // broken pipe shows that the reader closed its end.
    std::unique_ptr<BoundedPipeReader> startReader(TestPipe& from) {
        return std::make_unique<BoundedPipeReader>(
            from.releaseRead(), monitor, scheduler, kLimit, kDeadline,
            [this](std::optional<std::string> r) { results.push_back(std::move(r)); });
    }

    // Turns the loop until nothing is ready any more.
    void runLoop() {
        while (monitor.dispatchReady() > 0) {
        }
    }
};

TEST_F(BoundedPipeReaderTest, DeliversEverythingUpToTheWritersEndOfFileOnce) {
    for (const std::string& text :
         {std::string(), std::string("1700000000\n"), std::string(kLimit, '7')}) {
        // The three texts are the empty one, an ordinary one and one of exactly kLimit bytes, the
        // longest that still counts as text. Each is sent in two halves, for example 5 and 6 of
        // the 11 bytes of "1700000000\n", so the reader has to join them.
        results.clear();
        TestPipe writer;
        auto reader = startReader(writer);
        writer.write(text.substr(0, text.size() / 2));
        runLoop(); // the writer is still busy: nothing yet
        EXPECT_TRUE(results.empty());
        writer.write(text.substr(text.size() / 2));
        writer.closeWrite();
        runLoop();
        scheduler.advance(kDeadline * 2); // a late deadline changes nothing
        ASSERT_EQ(results.size(), 1u) << text.size();
        EXPECT_EQ(results[0], text);
        EXPECT_TRUE(reader->finished());
        EXPECT_EQ(monitor.watchCount(), 0u);
        EXPECT_EQ(scheduler.pendingCount(), 0u);
    }
}

TEST_F(BoundedPipeReaderTest, AWriterThatStallsReadsAsNoTextAtTheDeadline) {
    auto reader = startReader();
    pipe.write("17000");
    runLoop();
    // One millisecond short of the deadline there must be no answer; the next millisecond brings
    // nullopt. The five bytes already received are dropped, since "17000" would pass for a
    // complete but different number.
    scheduler.advance(kDeadline - 1ms);
    EXPECT_TRUE(results.empty());
    scheduler.advance(1ms);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_TRUE(pipe.writeFailsWithBrokenPipe()) << "the read end should be closed";
    EXPECT_EQ(monitor.watchCount(), 0u);
}

TEST_F(BoundedPipeReaderTest, AFloodReadsAsNoTextAtOnceWithoutReadingPastTheLimit) {
    auto reader = startReader();
    const std::size_t written = pipe.fill(); // a writer that would go on forever
    // The pipe has to hold more than the limit plus one byte, or the reader could run out of data
    // before it sees that the text is too long.
    ASSERT_GT(written, kLimit + 1);
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_TRUE(pipe.writeFailsWithBrokenPipe());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(BoundedPipeReaderTest, OneByteOverTheLimitIsNoText) {
    auto reader = startReader();
    pipe.write(std::string(kLimit + 1, '1'));
    pipe.closeWrite();
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
}

TEST_F(BoundedPipeReaderTest, TheHandlerMayDestroyTheReader) {
    // Declared before it is made, because the handler captures this variable by reference and
    // resets it while the reader is still calling the handler.
    std::unique_ptr<BoundedPipeReader> reader;
    reader = std::make_unique<BoundedPipeReader>(pipe.releaseRead(), monitor, scheduler, kLimit,
                                                 kDeadline, [&](std::optional<std::string> r) {
                                                     results.push_back(std::move(r));
                                                     reader.reset();
                                                 });
    pipe.write("1700000000");
    pipe.closeWrite();
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(reader, nullptr);
}

TEST_F(BoundedPipeReaderTest, DestroyingAnUnfinishedReaderClosesThePipeWithoutAnAnswer) {
    auto reader = startReader();
    reader.reset();
    EXPECT_TRUE(pipe.writeFailsWithBrokenPipe());
    scheduler.advance(kDeadline);
    // Destruction counts as cancelling: the handler gets no text and no nullopt either, even once
    // the deadline has passed.
    EXPECT_TRUE(results.empty());
}

} // namespace
} // namespace stamplet
