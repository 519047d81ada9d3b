/*
 * Collects a pipe's bytes in memory and reports them once. End of file, too many bytes, a read
 * error and the deadline all end in finish, which frees everything before calling the handler;
 * only end of file yields a result.
 */
#include "platform/wayland/BoundedPipeReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace stamplet {

BoundedPipeReader::BoundedPipeReader(int readFd, FileDescriptorMonitor& monitor,
                                     Scheduler& scheduler, std::size_t maxBytes,
                                     std::chrono::milliseconds deadline, Handler handler)
    : fd_(readFd), maxBytes_(maxBytes), handler_(std::move(handler)) {
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    watch_ = monitor.watchReadable(fd_, [this] { readAvailable(); });
    deadline_ = scheduler.scheduleOnce(deadline, [this] { finish(std::nullopt); });
}

// An unfinished reader goes without calling its handler.
BoundedPipeReader::~BoundedPipeReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

void BoundedPipeReader::readAvailable() {
    // One byte more than the limit is enough to know the content is too long.
    std::array<char, 4096> chunk{};
    while (fd_ >= 0) {
        // With a limit of 10 and 8 bytes held, room is 3, so an eleventh byte shows the excess. It
        // never reaches 0, which read would report like end of file.
        const std::size_t room = maxBytes_ + 1 - received_.size();
        const ssize_t n = ::read(fd_, chunk.data(), std::min(room, chunk.size()));
        if (n > 0) {
            received_.append(chunk.data(), static_cast<std::size_t>(n));
            if (received_.size() > maxBytes_) {
                finish(std::nullopt);
                return;
            }
            continue;
        }
        if (n == 0) {
            finish(std::move(received_));
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            finish(std::nullopt);
        // After finish the reader may be gone, so nothing here may touch a member.
        return;
    }
}

void BoundedPipeReader::finish(std::optional<std::string> result) {
    // A second call does nothing, which keeps the handler to one run.
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    watch_.reset();
    deadline_.reset();
    received_.clear();
    received_.shrink_to_fit();
    // Last: the handler may destroy this reader.
    auto handler = std::move(handler_);
    handler_ = nullptr;
    if (handler)
        handler(std::move(result));
}

} // namespace stamplet
