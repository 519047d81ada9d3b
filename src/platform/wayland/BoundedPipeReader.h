#pragma once

#include "core/ports/Scheduler.h"
#include "platform/posix/FileDescriptorMonitor.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// Reads what another client writes into a pipe, without ever blocking the main loop: the read
// end is non-blocking and read only when the monitor says it is readable. The result is the bytes
// up to the writer's end of file, or nothing when the writer sends more than the limit (the
// excess is never read, and the pipe is closed at once) or has not finished by the deadline.
// The handler runs exactly once, from the main loop; afterwards the reader holds no resources.
class BoundedPipeReader {
public:
    using Handler = std::function<void(std::optional<std::string>)>;

    // Takes ownership of readFd.
    BoundedPipeReader(int readFd, FileDescriptorMonitor& monitor, Scheduler& scheduler,
                      std::size_t maxBytes, std::chrono::milliseconds deadline, Handler handler);
    ~BoundedPipeReader();

    BoundedPipeReader(const BoundedPipeReader&) = delete;
    BoundedPipeReader& operator=(const BoundedPipeReader&) = delete;

    bool finished() const { return fd_ < 0; }

    // Reads whatever the pipe holds now. Called by the monitor; public so tests can drive it.
    void readAvailable();

private:
    void finish(std::optional<std::string> result);

    int fd_;
    std::size_t maxBytes_;
    std::string received_;
    Handler handler_;
    std::unique_ptr<FileDescriptorWatch> watch_;
    std::unique_ptr<Timer> deadline_;
};

} // namespace stamplet
