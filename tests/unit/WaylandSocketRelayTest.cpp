#include "platform/wayland/WaylandSocketRelay.h"

#include "TestPipe.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A ceiling for a loaded machine and a sanitizer build, not the time these take.
constexpr auto kDeadline = 20s;

// Waits for the socket to be ready for `events` until `deadline`; false when it is not.
bool waitUntil(int fd, short events, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        return false;
    pollfd ready{fd, events, 0};
    return ::poll(&ready, 1, static_cast<int>(left.count())) > 0;
}

// Sends bytes (and a file descriptor with the first of them); answers how many went before the
// socket failed or the deadline passed.
std::size_t sendAll(int fd, const std::string& bytes, int passedFd = -1) {
    const auto deadline = Clock::now() + kDeadline;
    std::size_t sent = 0;
    while (sent < bytes.size() && waitUntil(fd, POLLOUT, deadline)) {
        iovec io{const_cast<char*>(bytes.data()) + sent, bytes.size() - sent};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        if (passedFd >= 0 && sent == 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &passedFd, sizeof(int));
        }
        const ssize_t count = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            break;
        if (count > 0)
            sent += static_cast<std::size_t>(count);
    }
    return sent;
}

struct Received {
    std::string bytes;
    std::optional<int> fd;
    bool endOfFile = false;
};

// Reads until `count` bytes came, the other side closed, or the deadline passed.
Received receive(int fd, std::size_t count) {
    const auto deadline = Clock::now() + kDeadline;
    Received received;
    while (received.bytes.size() < count && waitUntil(fd, POLLIN, deadline)) {
        char buffer[65536];
        iovec io{buffer, std::min(sizeof buffer, count - received.bytes.size())};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n == 0) {
            received.endOfFile = true;
            break;
        }
        if (n < 0)
            continue;
        received.bytes.append(buffer, static_cast<std::size_t>(n));
        if (cmsghdr* header = CMSG_FIRSTHDR(&message); header && header->cmsg_type == SCM_RIGHTS) {
            int passed = -1;
            std::memcpy(&passed, CMSG_DATA(header), sizeof passed);
            received.fd = passed;
        }
    }
    return received;
}

// What a pipe holds up to its end, or "(no end)" when it does not end before the deadline.
std::string readPipeToEnd(int fd) {
    const auto deadline = Clock::now() + kDeadline;
    std::string bytes;
    while (waitUntil(fd, POLLIN, deadline)) {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            ::close(fd);
            return bytes;
        }
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return "(no end)";
}

bool seesEndOfFile(int fd) {
    return receive(fd, std::size_t{1} << 30).endOfFile;
}

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The test plays the compositor on one end and libwayland on the other.
class WaylandSocketRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        compositor = pair[0];
        relay = WaylandSocketRelay::relay(pair[1]);
        ASSERT_TRUE(relay);
        client = relay->takeClientEnd();
        ASSERT_GE(client, 0);
        EXPECT_EQ(relay->takeClientEnd(), -1);
    }
    void TearDown() override {
        relay.reset();
        closeCompositor();
        closeClient();
    }
    void closeCompositor() {
        if (compositor >= 0)
            ::close(compositor);
        compositor = -1;
    }
    void closeClient() {
        if (client >= 0)
            ::close(client);
        client = -1;
    }

    int compositor = -1;
    int client = -1;
    std::unique_ptr<WaylandSocketRelay> relay;
};

TEST_F(WaylandSocketRelayTest, ABurstFarLargerThanASocketHoldsIsTakenAtOnceAndArrivesWhole) {
    // Nobody reads the client's end meanwhile: a direct socket would take some 200 kB and then
    // make the compositor give up on the client.
    const std::string burst = pattern(std::size_t{4} << 20);
    ASSERT_EQ(sendAll(compositor, burst), burst.size());
    const Received received = receive(client, burst.size());
    EXPECT_EQ(received.bytes.size(), burst.size());
    EXPECT_TRUE(received.bytes == burst);
}

TEST_F(WaylandSocketRelayTest, TheMainLoopPumpingAlongsideTheThreadLosesAndReordersNothing) {
    std::atomic<bool> done = false;
    std::thread mainLoop([&] {
        while (!done)
            relay->pump();
    });
    const std::string events = pattern(std::size_t{4} << 20);
    const std::string requests = pattern(std::size_t{1} << 20);
    std::size_t requestsSent = 0;
    std::thread libwayland([&] { requestsSent = sendAll(client, requests); });
    const std::size_t eventsSent = sendAll(compositor, events);
    const Received eventsReceived = receive(client, events.size());
    const Received requestsReceived = receive(compositor, requests.size());
    libwayland.join();
    done = true;
    mainLoop.join();
    EXPECT_EQ(eventsSent, events.size());
    EXPECT_EQ(requestsSent, requests.size());
    EXPECT_TRUE(eventsReceived.bytes == events);
    EXPECT_TRUE(requestsReceived.bytes == requests);
}

TEST_F(WaylandSocketRelayTest, RequestsEventsAndTheFileDescriptorsTheyCarryGoBothWays) {
    struct Case {
        const char* what;
        int& from;
        int& to;
    };
    for (const Case& c :
         {Case{"a request", client, compositor}, Case{"an event", compositor, client}}) {
        testing::TestPipe pipe;
        const int passed = pipe.releaseWrite();
        ASSERT_EQ(sendAll(c.from, c.what, passed), std::strlen(c.what)) << c.what;
        ::close(passed); // the message carries a copy
        const Received received = receive(c.to, std::strlen(c.what));
        EXPECT_EQ(received.bytes, c.what);
        ASSERT_TRUE(received.fd) << c.what;
        // The descriptor that arrived is the pipe's: what is written into it comes out there,
        // and once it is closed the pipe ends, so the relay kept no copy.
        ASSERT_EQ(::write(*received.fd, "x", 1), 1);
        ::close(*received.fd);
        EXPECT_EQ(readPipeToEnd(pipe.releaseRead()), "x") << c.what;
    }
}

TEST_F(WaylandSocketRelayTest, WhatTheCompositorSentBeforeClosingArrivesAndThenTheEnd) {
    const std::string last = pattern(300000);
    ASSERT_EQ(sendAll(compositor, last), last.size());
    closeCompositor();
    const Received received = receive(client, last.size() + 1);
    EXPECT_TRUE(received.bytes == last);
    EXPECT_TRUE(received.endOfFile);
    EXPECT_FALSE(relay->pump());
}

TEST_F(WaylandSocketRelayTest, MoreThanItMayHoldUnreadEndsTheConnection) {
    // A compositor that never stops while libwayland reads nothing: the relay holds a bounded
    // amount, then ends the connection as the compositor would have.
    const std::string flood(WaylandSocketRelay::maxBuffered + (std::size_t{4} << 20), '7');
    const std::size_t sent = sendAll(compositor, flood);
    EXPECT_LT(sent, flood.size());
    EXPECT_GT(sent, WaylandSocketRelay::maxBuffered);
    EXPECT_TRUE(seesEndOfFile(client));
}

TEST_F(WaylandSocketRelayTest, LibwaylandClosingItsEndEndsTheConnection) {
    closeClient();
    EXPECT_TRUE(seesEndOfFile(compositor));
}

} // namespace
} // namespace stamplet
