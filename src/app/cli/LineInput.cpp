/*
 * Fills the caller's block from the descriptor for standard input, or from the stream buffer for
 * other streams; a count of 0 ends forEach's loop, and failure_ tells a read error from the end of
 * input.
 */
#include "app/cli/LineInput.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace stamplet {

std::size_t LineInput::readBlock(std::istream& in, char* buffer, std::size_t capacity) {
    if (in.rdbuf() == std::cin.rdbuf()) {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
            if (count >= 0)
                return static_cast<std::size_t>(count);
            // A signal that interrupts the read before any data arrives is no failure, so the read
            // is tried again.
            if (errno != EINTR) {
                failure_ = std::strerror(errno);
                return 0;
            }
        }
    }
    const std::streamsize count = in.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(capacity));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace stamplet
