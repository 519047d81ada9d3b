#pragma once

#include "platform/posix/FileDescriptorMonitor.h"

#include <cstdint>
#include <map>
#include <memory>

namespace stamplet::testing {

// A file-descriptor monitor the test turns by hand: dispatchReady() asks poll(2), without
// waiting, which watched descriptors are ready, and runs their callbacks, as a main loop would.
class PollingFileDescriptorMonitor : public FileDescriptorMonitor {
public:
    PollingFileDescriptorMonitor();
    ~PollingFileDescriptorMonitor() override;

    std::unique_ptr<FileDescriptorWatch> watchReadable(int fd, Callback onReadable) override;
    std::unique_ptr<FileDescriptorWatch> watchWritable(int fd, Callback onWritable) override;

    // Runs the callbacks of every ready descriptor once; answers how many ran.
    int dispatchReady();
    std::size_t watchCount() const;

private:
    struct Entry;
    class Watch;

    std::unique_ptr<FileDescriptorWatch> add(int fd, short events, Callback callback);

    std::uint64_t nextId_ = 1;
    std::shared_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries_;
};

} // namespace stamplet::testing
