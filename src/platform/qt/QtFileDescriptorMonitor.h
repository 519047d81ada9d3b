#pragma once

#include "platform/posix/FileDescriptorMonitor.h"

namespace stamplet {

// Readiness of file descriptors through QSocketNotifier on the main loop.
class QtFileDescriptorMonitor : public FileDescriptorMonitor {
public:
    std::unique_ptr<FileDescriptorWatch> watchReadable(int fd, Callback onReadable) override;
    std::unique_ptr<FileDescriptorWatch> watchWritable(int fd, Callback onWritable) override;
};

} // namespace stamplet
