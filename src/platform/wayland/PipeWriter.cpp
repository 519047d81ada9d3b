/*
 * Sends a text through a pipe without blocking: it writes until the pipe is full, lets the watch
 * call writeAvailable() again, and closes the descriptor at the end, which tells the reader the
 * text is complete.
 */
#include "platform/wayland/PipeWriter.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace stamplet {

void PipeWriter::ignoreBrokenPipeSignal() {
    // Runs once and holds for the whole process: writing to a pipe without a reader then fails
    // with EPIPE instead of ending the program.
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGPIPE, &action, nullptr) == 0;
    }();
    (void)ignored;
}

PipeWriter::PipeWriter(int writeFd, std::string text, FileDescriptorMonitor& monitor,
                       std::function<void()> onDone)
    : fd_(writeFd), text_(std::move(text)), monitor_(monitor), onDone_(std::move(onDone)) {
    ignoreBrokenPipeSignal();
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

PipeWriter::~PipeWriter() {
    if (fd_ >= 0)
        ::close(fd_);
}

void PipeWriter::writeAvailable() {
    while (fd_ >= 0 && written_ < text_.size()) {
        // If the pipe takes 65536 of 100000 bytes, written_ becomes 65536 and the next call sends
        // the other 34464.
        const ssize_t n = ::write(fd_, text_.data() + written_, text_.size() - written_);
        if (n > 0) {
            written_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!watch_)
                watch_ = monitor_.watchWritable(fd_, [this] { writeAvailable(); });
            return;
        }
        break; // EPIPE: the reader went away; anything else: give up on this transfer
    }
    finish();
}

void PipeWriter::finish() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    // Marks the writer done, so the destructor does not close the descriptor again.
    fd_ = -1;
    watch_.reset();
    // Last: the callback may destroy this writer.
    auto onDone = std::move(onDone_);
    onDone_ = nullptr;
    if (onDone)
        onDone();
}

} // namespace stamplet
