#pragma once

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace stamplet::testing {

// A real pipe for tests of code that reads or writes one. The test plays the other client.
class TestPipe {
public:
    TestPipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            readFd_ = fds[0];
            writeFd_ = fds[1];
        }
    }
    ~TestPipe() {
        closeRead();
        closeWrite();
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    // Hands one end to the code under test, which then owns it.
    int releaseRead() { return std::exchange(readFd_, -1); }
    int releaseWrite() { return std::exchange(writeFd_, -1); }

    void write(const std::string& bytes) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(writeFd_, data, left);
            if (n <= 0)
                return;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }

    // Fills the pipe until it takes no more (the writer end is made non-blocking); answers the
    // number of bytes written.
    std::size_t fill() {
        ::fcntl(writeFd_, F_SETFL, ::fcntl(writeFd_, F_GETFL) | O_NONBLOCK);
        const std::string block(4096, 'x');
        std::size_t total = 0;
        for (;;) {
            const ssize_t n = ::write(writeFd_, block.data(), block.size());
            if (n <= 0)
                return total;
            total += static_cast<std::size_t>(n);
        }
    }

    // Whatever is in the pipe now, up to its end of file (the reader end is made non-blocking).
    std::string readAvailable() {
        ::fcntl(readFd_, F_SETFL, ::fcntl(readFd_, F_GETFL) | O_NONBLOCK);
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(readFd_, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    bool readerSeesEndOfFile() {
        readAvailable();
        char c;
        return ::read(readFd_, &c, 1) == 0;
    }

    // A write now fails with EPIPE: the code under test closed its read end.
    bool writeFailsWithBrokenPipe() {
        ::fcntl(writeFd_, F_SETFL, ::fcntl(writeFd_, F_GETFL) | O_NONBLOCK);
        return ::write(writeFd_, "x", 1) < 0 && errno == EPIPE;
    }

    void closeRead() {
        if (readFd_ >= 0)
            ::close(std::exchange(readFd_, -1));
    }
    void closeWrite() {
        if (writeFd_ >= 0)
            ::close(std::exchange(writeFd_, -1));
    }

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

} // namespace stamplet::testing
