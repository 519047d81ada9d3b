#include "platform/wayland/WaylandSocketRelay.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace stamplet {

namespace {

// The most file descriptors one message of the kernel's can carry.
constexpr std::size_t kMaxFdsPerMessage = 253;
constexpr std::size_t kReadBytes = 65536;

void closeAll(std::vector<int>& fds) {
    for (const int fd : fds)
        ::close(fd);
    fds.clear();
}

} // namespace

// One direction of the relay.
class WaylandSocketRelay::OneWay {
public:
    enum class Received { Something, Nothing, End };

    OneWay() : readBuffer_(kReadBytes) {}
    ~OneWay() { clear(); }

    OneWay(const OneWay&) = delete;
    OneWay& operator=(const OneWay&) = delete;

    std::size_t buffered() const { return buffered_; }
    bool hasPending() const { return !pending_.empty(); }

    // Reads what `from` holds now (one message at most).
    Received receive(int from) {
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * kMaxFdsPerMessage)> control{};
        iovec io{readBuffer_.data(), readBuffer_.size()};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        const ssize_t count = ::recvmsg(from, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (count < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Received::Nothing
                                                                             : Received::End;
        Chunk chunk;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
                continue;
            const std::size_t fdCount = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < fdCount; ++i) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
                chunk.fds.push_back(fd);
            }
        }
        // Descriptors lost on the way would leave the messages that carry them without.
        const bool truncated = (message.msg_flags & MSG_CTRUNC) != 0;
        if (count == 0 || truncated) {
            closeAll(chunk.fds);
            return Received::End;
        }
        chunk.bytes.assign(readBuffer_.data(), static_cast<std::size_t>(count));
        buffered_ += chunk.bytes.size();
        pending_.push_back(std::move(chunk));
        return Received::Something;
    }

    // Writes as much as `to` takes now. False when `to` has closed or failed.
    bool send(int to) {
        while (!pending_.empty()) {
            Chunk& chunk = pending_.front();
            iovec io{chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent};
            msghdr message{};
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            std::vector<char> control;
            if (!chunk.fds.empty()) {
                control.resize(CMSG_SPACE(sizeof(int) * chunk.fds.size()));
                message.msg_control = control.data();
                message.msg_controllen = control.size();
                cmsghdr* header = CMSG_FIRSTHDR(&message);
                // Never null, as the buffer holds a whole header; said so for the optimiser.
                if (header == nullptr)
                    return false;
                header->cmsg_level = SOL_SOCKET;
                header->cmsg_type = SCM_RIGHTS;
                header->cmsg_len = CMSG_LEN(sizeof(int) * chunk.fds.size());
                std::memcpy(CMSG_DATA(header), chunk.fds.data(), sizeof(int) * chunk.fds.size());
            }
            const ssize_t count = ::sendmsg(to, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (count < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            // The other side has its own copies now.
            closeAll(chunk.fds);
            chunk.sent += static_cast<std::size_t>(count);
            buffered_ -= static_cast<std::size_t>(count);
            if (chunk.sent < chunk.bytes.size())
                return true;
            pending_.pop_front();
        }
        return true;
    }

    void clear() {
        for (auto& chunk : pending_)
            closeAll(chunk.fds);
        pending_.clear();
        buffered_ = 0;
    }

private:
    // What was read from one side and not yet written to the other: bytes, with the file
    // descriptors that came with them. The descriptors go out with the first of their bytes, so
    // the reader never meets a message before the descriptors it carries.
    struct Chunk {
        std::string bytes;
        std::vector<int> fds;
        std::size_t sent = 0;
    };

    std::vector<char> readBuffer_;
    std::deque<Chunk> pending_;
    std::size_t buffered_ = 0;
};

std::unique_ptr<WaylandSocketRelay> WaylandSocketRelay::connectToCompositor() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return nullptr;
    std::string path = name;
    if (path.front() != '/') {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (!runtimeDir || !*runtimeDir)
            return nullptr;
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return nullptr;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (compositor < 0)
        return nullptr;
    if (::connect(compositor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(compositor);
        return nullptr;
    }
    return relay(compositor);
}

std::unique_ptr<WaylandSocketRelay> WaylandSocketRelay::relay(int compositor) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ::close(compositor);
        return nullptr;
    }
    const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) {
        ::close(compositor);
        ::close(pair[0]);
        ::close(pair[1]);
        return nullptr;
    }
    return std::unique_ptr<WaylandSocketRelay>(
        new WaylandSocketRelay(compositor, pair[0], pair[1], stop));
}

WaylandSocketRelay::WaylandSocketRelay(int compositor, int clientEnd, int relayEnd, int stop)
    : compositor_(compositor), clientEnd_(clientEnd), relayEnd_(relayEnd), stop_(stop),
      events_(std::make_unique<OneWay>()), requests_(std::make_unique<OneWay>()),
      thread_([this] { run(); }) {}

WaylandSocketRelay::~WaylandSocketRelay() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
    thread_.join();
    // Only now: the main loop may watch the compositor's socket until the relay goes.
    ::close(compositor_);
    ::close(relayEnd_);
    if (clientEnd_ >= 0)
        ::close(clientEnd_);
    ::close(stop_);
}

int WaylandSocketRelay::takeClientEnd() {
    const int fd = clientEnd_;
    clientEnd_ = -1;
    return fd;
}

bool WaylandSocketRelay::pump() {
    std::lock_guard lock(mutex_);
    return pumpLocked();
}

bool WaylandSocketRelay::pumpLocked() {
    if (ended_)
        return false;
    // All the compositor has sent, first: its socket must never fill.
    while (compositorOpen_ && events_->buffered() <= maxBuffered) {
        const auto received = events_->receive(compositor_);
        if (received == OneWay::Received::Nothing)
            break;
        if (received == OneWay::Received::End)
            compositorOpen_ = false;
    }
    for (;;) {
        const auto received = requests_->receive(relayEnd_);
        if (received == OneWay::Received::Nothing)
            break;
        // libwayland closed its end.
        if (received == OneWay::Received::End) {
            end();
            return false;
        }
    }
    if (compositorOpen_ && !requests_->send(compositor_))
        compositorOpen_ = false;
    if (!compositorOpen_)
        requests_->clear();
    // Once the compositor has closed, what it sent still goes to libwayland, and then the end of
    // the connection.
    if (!events_->send(relayEnd_) || events_->buffered() > maxBuffered ||
        (!compositorOpen_ && !events_->hasPending())) {
        end();
        return false;
    }
    return true;
}

void WaylandSocketRelay::end() {
    ended_ = true;
    events_->clear();
    requests_->clear();
    // Shut down, not closed: the main loop may still be watching them. libwayland reads the end
    // of the connection from its end of the pair.
    ::shutdown(relayEnd_, SHUT_RDWR);
    ::shutdown(compositor_, SHUT_RDWR);
}

void WaylandSocketRelay::run() {
    for (;;) {
        std::array<pollfd, 3> watched{};
        {
            std::lock_guard lock(mutex_);
            if (ended_)
                break;
            watched[0] = {compositorOpen_ ? compositor_ : -1,
                          static_cast<short>(POLLIN | (requests_->hasPending() ? POLLOUT : 0)), 0};
            watched[1] = {relayEnd_,
                          static_cast<short>(POLLIN | (events_->hasPending() ? POLLOUT : 0)), 0};
        }
        watched[2] = {stop_, POLLIN, 0};
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            break;
        if (watched[2].revents != 0)
            break;
        pump();
    }
}

} // namespace stamplet
