/*
 * Writes text into a real pipe through a monitor-driven writer, and checks that it finishes
 * exactly once, whether the reader takes everything or leaves early. The writer owns the write
 * end, so the reader sees end of file only when the writer closes it.
 */
#include "platform/wayland/PipeWriter.h"

#include "PollingFileDescriptorMonitor.h"
#include "TestPipe.h"

#include <gtest/gtest.h>
#include <string>

namespace stamplet {
namespace {

using testing::PollingFileDescriptorMonitor;
using testing::TestPipe;

TEST(PipeWriterTest, WritesTheWholeTextThenClosesEvenPastThePipesCapacity) {
    PollingFileDescriptorMonitor monitor;
    // Twenty bytes fit into the pipe at once. One mebibyte, 1048576 bytes, is more than a default
    // Linux pipe holds (65536), so the writer has to wait for room and continue from the monitor.
    for (const std::size_t size : {std::size_t{20}, std::size_t{1} << 20}) {
        TestPipe pipe;
        const std::string text(size, 'z');
        int done = 0;
        PipeWriter writer(pipe.releaseWrite(), text, monitor, [&] { ++done; });
        writer.writeAvailable();
        std::string received;
        while (!writer.finished()) { // the reader drains, the loop turns
            received += pipe.readAvailable();
            monitor.dispatchReady();
        }
        // The writer can finish while its last bytes are still in the pipe, so one more read is
        // needed before the sizes are compared.
        received += pipe.readAvailable();
        EXPECT_EQ(received.size(), text.size());
        EXPECT_TRUE(pipe.readerSeesEndOfFile());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(monitor.watchCount(), 0u);
    }
}

TEST(PipeWriterTest, AReaderThatLeavesEndsTheWriteWithoutKillingTheProcess) {
    PollingFileDescriptorMonitor monitor;
    TestPipe pipe;
    int done = 0;
    PipeWriter writer(pipe.releaseWrite(), std::string(1 << 20, 'z'), monitor, [&] { ++done; });
    writer.writeAvailable(); // fills the pipe
    // Nobody has read yet, so the writer must still be waiting. Otherwise closing the read end
    // would test nothing.
    ASSERT_FALSE(writer.finished());
    pipe.closeRead();
    monitor.dispatchReady(); // the write end reports an error: EPIPE, not SIGPIPE
    EXPECT_TRUE(writer.finished());
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace stamplet
