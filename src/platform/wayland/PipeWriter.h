#pragma once

#include "platform/posix/FileDescriptorMonitor.h"

#include <functional>
#include <memory>
#include <string>

namespace stamplet {

// Writes a text into a pipe another client reads, without blocking the main loop: the write end
// is non-blocking and written only when the monitor says it has room. The pipe is closed when
// everything is written, or at once when the reader went away (EPIPE) or anything else fails.
// `onDone` runs once, from the main loop, when the pipe has been closed.
class PipeWriter {
public:
    // Takes ownership of writeFd.
    PipeWriter(int writeFd, std::string text, FileDescriptorMonitor& monitor,
               std::function<void()> onDone = {});
    ~PipeWriter();

    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    bool finished() const { return fd_ < 0; }

    // Writes as much as the pipe takes now. Called by the monitor; public so tests can drive it.
    void writeAvailable();

    // A reader that closes its end must not kill this process with SIGPIPE; the write then fails
    // with EPIPE instead. Called by the constructor; idempotent.
    static void ignoreBrokenPipeSignal();

private:
    void finish();

    int fd_;
    std::string text_;
    std::size_t written_ = 0;
    FileDescriptorMonitor& monitor_;
    std::function<void()> onDone_;
    std::unique_ptr<FileDescriptorWatch> watch_;
};

} // namespace stamplet
