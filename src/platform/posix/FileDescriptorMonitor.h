#pragma once

#include <functional>
#include <memory>

namespace stamplet {

// A readiness watch on one file descriptor. Destroying it stops the calls; that is allowed from
// inside its own callback.
class FileDescriptorWatch {
public:
    virtual ~FileDescriptorWatch() = default;
};

// Tells the main loop to call back when a file descriptor can be read or written without
// blocking. The Qt realisation uses socket notifiers; tests drive the calls themselves.
class FileDescriptorMonitor {
public:
    using Callback = std::function<void()>;

    virtual ~FileDescriptorMonitor() = default;
    virtual std::unique_ptr<FileDescriptorWatch> watchReadable(int fd, Callback onReadable) = 0;
    virtual std::unique_ptr<FileDescriptorWatch> watchWritable(int fd, Callback onWritable) = 0;
};

} // namespace stamplet
