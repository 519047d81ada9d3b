/*
 * Gathers output in a fixed block and writes it out when it is full, on flush() or on destruction.
 * The first failure is remembered, and from then on output is discarded.
 */
#include "app/cli/BufferedOutput.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace stamplet {

BufferedOutput::BufferedOutput(std::ostream& out)
    : out_(out), toDescriptor_(out.rdbuf() == std::cout.rdbuf()),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity)) {
    if (toDescriptor_)
        std::cout.flush(); // keep anything already written through the stream in order
}

BufferedOutput::~BufferedOutput() {
    flush();
}

void BufferedOutput::append(std::string_view text) {
    while (!text.empty()) {
        // reserve() takes at most capacity bytes, so 300000 bytes go in as 262144 and then 37856.
        const std::size_t count = std::min(text.size(), capacity);
        std::memcpy(reserve(count), text.data(), count);
        commit(count);
        text.remove_prefix(count);
    }
}

bool BufferedOutput::flush() {
    if (size_ != 0 && !failed()) {
        if (toDescriptor_) {
            writeToDescriptor(buffer_.get(), size_);
        } else {
            out_.write(buffer_.get(), static_cast<std::streamsize>(size_));
            out_.flush();
            if (!out_)
                failure_ = "write error";
        }
    }
    // Emptied even after a failure, so that reserve() still finds room.
    size_ = 0;
    return !failed();
}

void BufferedOutput::writeToDescriptor(const char* data, std::size_t size) {
    while (size != 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failure_ = written < 0 ? std::strerror(errno) : "write error";
            return;
        }
        // A write may take only part.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace stamplet
